"""TernvaleRT brings the display up without the toolkit's GL: no GL library is mapped when a
clipboard request's reply goes onto the clipboard, and the programs it starts afterwards (a RUN
request) see GDK_GL as the user left it: unset, or the user's own value. So do the programs started
during the toolkit's start: without a session bus, its accessibility bridge starts one for the
display, which lives on and starts services for the user's later programs."""
import os
import pwd
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_once import keep_running, quit_runtime  # noqa: E402
from runtime_e2e import Runtime, check, clip_get, wait_for  # noqa: E402
from Xlib import X, display  # noqa: E402

GL_LIBRARIES = ("libGL.", "libGLX", "libEGL", "libGLdispatch", "_dri.so")


def gl_mapped(pid):
    with open("/proc/%d/maps" % pid) as f:
        return sorted({line.split()[-1] for line in f if any(name in line for name in GL_LIBRARIES)})


def session_bus_pid(d):
    """The pid of the session bus started for the display, as it says on its window (None: none)."""
    with open("/etc/machine-id" if os.path.exists("/etc/machine-id") else "/var/lib/dbus/machine-id") as f:
        selection = "_DBUS_SESSION_BUS_SELECTION_%s_%s" % (pwd.getpwuid(os.getuid()).pw_name, f.read().strip())
    window = d.get_selection_owner(d.intern_atom(selection))
    if not window:
        return None
    prop = window.get_full_property(d.intern_atom("_DBUS_SESSION_BUS_PID"), X.AnyPropertyType)
    return int(prop.value[0]) if prop else None


def bus_started_with_the_toolkit():
    """GDK_GL as the session bus started by the runtime's toolkit sees it (the runtime has no session
    bus, and its accessibility bridge is on)."""
    rt, d = Runtime(), display.Display()
    env = rt.env
    rt.env = lambda extra=None: {k: v for k, v in env(extra).items()
                                 if k not in ("DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE")}
    bus = None
    try:
        # Only a bus that appears after the runtime's start is its toolkit's, to read and to end.
        check(session_bus_pid(d) is None, "no session bus is on the display before the runtime starts")
        said = keep_running(rt)
        owner = PieceOwner({"UTF8_STRING": b"REQUEST:ECHO;bus"})
        try:
            check(wait_for(lambda: (clip_get("UTF8_STRING") or b"").startswith(b"RESPONSE:")),
                  "the request's reply is on the clipboard")
        finally:
            owner.close()
        check(wait_for(lambda: session_bus_pid(d)), "the toolkit's start started a session bus")
        bus = session_bus_pid(d)
        with open("/proc/%d/environ" % bus, "rb") as f:
            seen = [v for v in f.read().split(b"\0") if v.startswith(b"GDK_GL=")]
        quit_runtime(rt, said)
        return seen
    finally:
        if bus:
            os.kill(bus, signal.SIGTERM)
        d.close()
        rt.cleanup()


def run_beside(users_gl):
    """What a RUN child of the runtime saw as GDK_GL, and the GL libraries the runtime mapped,
    with the user's GDK_GL (None: unset)."""
    rt = Runtime()
    folder = tempfile.mkdtemp(prefix="rt-gl-")
    seen = os.path.join(folder, "seen.txt")
    script = os.path.join(folder, "seen.sh")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nprintf %%s "${GDK_GL-unset}" > "%s"\n' % seen)
    os.chmod(script, 0o755)
    saved = os.environ.pop("GDK_GL", None)
    try:
        if users_gl is not None:
            os.environ["GDK_GL"] = users_gl
        said = keep_running(rt)
        owner = PieceOwner({"UTF8_STRING": ("REQUEST:RUN;" + script).encode()})
        try:
            check(wait_for(lambda: (clip_get("UTF8_STRING") or b"").startswith(b"RESPONSE:")),
                  "the request's reply is on the clipboard")
        finally:
            owner.close()
        check(wait_for(lambda: os.path.exists(seen)), "the RUN request's program ran")
        mapped = gl_mapped(rt.proc.pid)
        quit_runtime(rt, said)
        with open(seen) as f:
            return f.read(), mapped
    finally:
        os.environ.pop("GDK_GL", None)
        if saved is not None:
            os.environ["GDK_GL"] = saved
        rt.cleanup()


if __name__ == "__main__":
    keeper = display.Display()  # the display server resets when its last client leaves
    child, mapped = run_beside(None)
    check(mapped == [], "the runtime maps no GL library: %r" % mapped)
    check(child == "unset", "a program the runtime starts sees no GDK_GL: %r" % child)
    child, _ = run_beside("legacy")
    check(child == "legacy", "a program the runtime starts sees the user's GDK_GL: %r" % child)
    seen = bus_started_with_the_toolkit()
    check(seen == [], "the session bus the toolkit's start started sees no GDK_GL: %r" % seen)
