"""Helpers for the runtime's end-to-end tests: a fresh copy of the staged TernvaleRT with
its own shared folder, desktop and settings, and the clipboard read and written as other
programs do (xclip, and an X client that offers several targets at once)."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from suite_e2e import PATIENCE, STAGE, check, fail  # noqa: F401  (re-exported for the tests)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from x11_served import ServedDisplay  # noqa: E402

RAW_PREFIX = "application/x-fw-raw-"
DEFAULT_SHARED = "/var/ticket"


def ensure_default_shared_folder():
    """The default shared folder must exist, or every scan asks for the administrator password."""
    if not os.path.isdir(DEFAULT_SHARED):
        os.mkdir(DEFAULT_SHARED)
    os.chmod(DEFAULT_SHARED, 0o1777)


class Runtime:
    """A fresh staged runtime in a temporary folder whose path contains a folder named
    TernvaleRT (as installs do). `shared` is its shared data folder (None: the override file
    is left out, so /var/ticket is used)."""

    def __init__(self, isolated=True, display=True):
        ensure_default_shared_folder()
        self.root = tempfile.mkdtemp(prefix="rt-e2e-")
        self.folder = os.path.join(self.root, "TernvaleRT")
        shutil.copytree(os.path.join(STAGE, "TernvaleRT"), self.folder, symlinks=True)
        self.exe = os.path.join(self.folder, "TernvaleRT")
        self.home = os.path.join(self.root, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.shared = None
        if isolated:
            self.shared = os.path.join(self.root, "shared")
            os.mkdir(self.shared)
            self.write_override(self.shared)
        self.display = display
        self.proc = None

    # Files beside the runtime and in the shared folder.
    def path(self, name):
        return os.path.join(self.folder, name)

    def write_override(self, content):
        with open(self.path("SharedTicketPath.data"), "w") as f:
            f.write(content)

    @property
    def control(self):
        return os.path.join(self.shared or DEFAULT_SHARED, "Control.data")

    @property
    def log(self):
        return os.path.join(self.home, "Desktop", "ternvalert.log")

    def env(self, extra=None):
        e = dict(os.environ)
        e["HOME"] = self.home
        e["XDG_CONFIG_HOME"] = os.path.join(self.home, ".config")
        # The accessibility bridge only where a test reads the tree: a program that registers
        # with it while the test process is not listening can stall for seconds.
        e["NO_AT_BRIDGE"] = "1"
        if not self.display:
            e.pop("DISPLAY", None)
            e.pop("WAYLAND_DISPLAY", None)
        if extra:
            e.update(extra)
        return e

    def start(self, args=(), env=None, cwd=None):
        self.proc = subprocess.Popen([self.exe, *args], env=self.env(env), cwd=cwd or self.root,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return self.proc

    def wait(self, timeout=PATIENCE):
        """Exit code, or None (the process is then killed) when it does not end in time."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            code = None
        self.stderr = self.proc.stderr.read().decode("utf-8", "replace")
        return code

    def run(self, args=(), timeout=PATIENCE, env=None, cwd=None):
        self.start(args, env, cwd)
        return self.wait(timeout)

    def start_keeping_running(self):
        """Starts the runtime with a control-file RUNUNTILQUIT and waits for its answer."""
        write(self.control, "REQUEST:RUNUNTILQUIT")
        self.start()
        check(wait_for_file(self.control, "RESPONSE:") == "RESPONSE:Done", "the runtime keeps running")

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def stop(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()

    def processes(self):
        """The ids of the processes running this copy of the runtime (children it left included)."""
        pids = []
        exe = os.path.realpath(self.exe)  # as the kernel gives it: a temporary folder may be a link
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.readlink("/proc/%s/exe" % entry) == exe:
                    pids.append(int(entry))
            except OSError:
                pass
        return pids

    def cleanup(self):
        self.stop()
        for pid in self.processes():  # a child left behind: the test has failed already
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        shutil.rmtree(self.root, ignore_errors=True)


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except FileNotFoundError:
        return None


def write(path, data):
    """Writes the file whole (a temporary file renamed into place), as the runtime's peers
    should, so that a scan never sees half a request."""
    temp = path + ".writing"
    with open(temp, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)
    os.replace(temp, path)


def wait_for(predicate, timeout=PATIENCE, step=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def wait_for_file(path, expected_prefix, timeout=PATIENCE):
    """The file's text once it starts with the prefix (None on timeout)."""
    def look():
        text = read(path)
        return text if text is not None and text.startswith(expected_prefix) else None
    return wait_for(look, timeout)


# The clipboard, as other programs see it.
def clip_set_text(text):
    """Copies the text with xclip, and returns once xclip has taken the clipboard.

    xclip's command returns as soon as it has forked the copy that stays in the background to
    serve the clipboard, and that copy takes the clipboard later, on its own time: on a busy
    machine after a reader the caller starts next has looked (it finds the previous owner), or
    after an owner the caller makes next took the clipboard (xclip then takes it from that owner,
    or that owner's take with a time of its own is refused). So the take itself is awaited: the
    server reports every change of the clipboard's owner, and a report naming a window other than
    the owner before is xclip's. Looking at the owner instead would miss a take when the owner
    before takes the clipboard back at once (a keep-running runtime answering the text)."""
    from Xlib import X, display
    from Xlib.ext import xfixes
    d = display.Display()  # this thread's own connection, closed here
    try:
        d.xfixes_query_version()
        clipboard = d.intern_atom("CLIPBOARD")
        d.xfixes_select_selection_input(d.screen().root, clipboard, xfixes.XFixesSetSelectionOwnerNotifyMask)
        owner = d.get_selection_owner(clipboard)
        before = getattr(owner, "id", owner)
        # xclip stays in the background to serve the clipboard: it must not hold our output open.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"), check=True,
                       timeout=10, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            while d.pending_events():
                event = d.next_event()
                taker = getattr(event, "owner", None)
                if getattr(taker, "id", taker) not in (None, before, X.NONE):
                    return
            select.select([d.fileno()], [], [], max(0.0, min(1.0, deadline - time.monotonic())))
        fail("xclip did not take the clipboard")
    finally:
        d.close()


def clip_get(target=None):
    """The clipboard's data for the target (text when None); None when it is not offered."""
    args = ["xclip", "-selection", "clipboard", "-o"]
    if target:
        args += ["-t", target]
    r = subprocess.run(args, capture_output=True, timeout=10)
    return r.stdout if r.returncode == 0 else None


def clip_text():
    data = clip_get()
    return None if data is None else data.decode("utf-8", "replace")


def clip_targets():
    data = clip_get("TARGETS")
    return [] if data is None else data.decode().split()


class ClipboardOwner:
    """Owns the clipboard and offers several targets at once ({target: bytes}); stops when
    another program takes the clipboard over. `on_asked` ({target: function}) is called when a
    target is asked for, before the answer."""

    def __init__(self, targets, on_asked=None):
        from Xlib import X, Xatom
        self.X, self.Xatom = X, Xatom
        self.served = ServedDisplay(self._handle)
        self.d = self.served.d  # used on the serving thread only, once it runs
        self.targets = {self.d.intern_atom(k): v for k, v in targets.items()}
        self.on_asked = {self.d.intern_atom(k): f for k, f in (on_asked or {}).items()}
        self.win = self.d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.clipboard = self.d.intern_atom("CLIPBOARD")
        self.targets_atom = self.d.intern_atom("TARGETS")
        self.win.set_selection_owner(self.clipboard, X.CurrentTime)
        self.d.flush()
        if self.d.get_selection_owner(self.clipboard) != self.win:
            fail("could not take the clipboard")
        self.lost = threading.Event()
        self.served.start()

    def _handle(self, e):
        """One event, on the display's serving thread."""
        from Xlib import X
        from Xlib.protocol import event
        if e.type == X.SelectionClear:
            self.lost.set()
        elif e.type == X.SelectionRequest:
            if e.target in self.on_asked:
                self.on_asked[e.target]()
            prop = e.property or e.target
            if e.target == self.targets_atom:
                e.requestor.change_property(prop, self.Xatom.ATOM, 32, [self.targets_atom, *self.targets])
            elif e.target in self.targets:
                e.requestor.change_property(prop, e.target, 8, self.targets[e.target])
            else:
                prop = X.NONE
            reply = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                          target=e.target, property=prop)
            e.requestor.send_event(reply, event_mask=0)
            self.d.flush()

    def close(self):
        self.served.close()


def png_1x1():
    """A valid PNG picture of one red pixel."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00"))
            + chunk(b"IEND", b""))


def run_cases(cases):
    """Runs (name, function) pairs; each function gets nothing and checks on its own."""
    for name, fn in cases:
        print("--- " + name, flush=True)
        fn()


class IncrOwner:
    """Owns the clipboard and answers by INCR, one piece after each the reader asks for
    (each after `delay` seconds), as a lying or dripping owner does: `serves` is "text" (its
    text targets; TARGETS answered at once) or "TARGETS" (the list of targets itself). Pieces
    are `piece` items of the given format (8: bytes "a"; 32: atom numbers); `total` pieces, or
    without end when None."""

    TEXT_TARGETS = ("UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8", "text/plain")

    def __init__(self, serves="text", fmt=8, piece=1, delay=0.0, total=None):
        from Xlib import X, Xatom
        self.X, self.Xatom = X, Xatom
        self.fmt, self.piece, self.delay, self.total = fmt, piece, delay, total
        self.served = ServedDisplay(self._handle)
        self.d = self.served.d  # used on the serving thread only, once it runs
        self.d.set_error_handler(lambda *args: None)  # a reader that gave up took its window away
        self.win = self.d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.incr = self.d.intern_atom("INCR")
        self.targets_atom = self.d.intern_atom("TARGETS")
        texts = [self.d.intern_atom(name) for name in self.TEXT_TARGETS]
        self.incremental = [self.targets_atom] if serves == "TARGETS" else texts
        self.listed = [self.targets_atom, *texts]
        self.win.set_selection_owner(self.d.intern_atom("CLIPBOARD"), X.CurrentTime)
        self.d.flush()
        self.transfer = None  # (requestor, property, type, pieces sent)
        self.served.start()

    def _handle(self, e):
        """One event, on the display's serving thread."""
        if e.type == self.X.SelectionRequest:
            self._answer(e)
        elif (e.type == self.X.PropertyNotify and self.transfer and e.state == self.X.PropertyDelete
              and e.window == self.transfer[0] and e.atom == self.transfer[1]):
            self._next_piece()

    def _answer(self, e):
        from Xlib.protocol import event
        prop = e.property or e.target
        if e.target in self.incremental:
            e.requestor.change_attributes(event_mask=self.X.PropertyChangeMask)
            e.requestor.change_property(prop, self.incr, 32, [4])
            self.transfer = [e.requestor, prop, e.target, 0]
        elif e.target == self.targets_atom:
            e.requestor.change_property(prop, self.Xatom.ATOM, 32, self.listed)
        else:
            prop = self.X.NONE
        e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                     target=e.target, property=prop), event_mask=0)
        self.d.flush()

    def _next_piece(self):
        requestor, prop, kind, sent = self.transfer
        time.sleep(self.delay)
        if self.total is not None and sent >= self.total:
            data = b"" if self.fmt == 8 else []
            self.transfer = None
        else:
            data = b"a" * self.piece if self.fmt == 8 else [self.targets_atom] * self.piece
            self.transfer[3] = sent + 1
        requestor.change_property(prop, kind if kind != self.targets_atom else self.Xatom.ATOM, self.fmt, data)
        self.d.flush()

    def close(self):
        self.served.close()
