"""TernvaleRT started with standard input, output or error closed, in each combination: each closed
one is opened on /dev/null at start, so no file or connection takes its number, and a failure line
meant for standard error (an HTTPGET to a closed port) lands nowhere instead of in the display
connection. Each request kind is answered (the command line, the control file, the clipboard's text
and TVRI data, the local control file, a conversion), and QUIT ends the process."""
import itertools
import os
import subprocess

from runtime_e2e import (PATIENCE, RAW_PREFIX, ClipboardOwner, Runtime, check, clip_get, clip_set_text, clip_text,
                         read, wait_for, wait_for_file, write)


def start_closed(rt, closed, args=()):
    """Starts the runtime with the descriptors in `closed` closed."""
    def close_them():
        for fd in closed:
            os.close(fd)
    return subprocess.Popen([rt.exe, *args], env=rt.env(), cwd=rt.root, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=close_them)


def control(rt, request):
    write(rt.control, "REQUEST:" + request)
    return wait_for_file(rt.control, "RESPONSE:")


def ends(proc):
    try:
        return proc.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None


def each_request_kind(closed):
    what = "with %s closed" % (", ".join(map(str, closed)) or "none")
    rt = Runtime()
    proc = None
    try:
        reply = os.path.join(rt.root, "reply.txt")
        code = ends(start_closed(rt, closed, [reply, "ECHO;command line"]))
        check(code == 0 and read(reply) == "command line", "%s, the command line is answered (%r)" % (what, code))

        clip_set_text("")
        write(rt.control, "REQUEST:RUNUNTILQUIT")
        proc = start_closed(rt, closed)
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "%s, the runtime keeps running" % what)
        clip_set_text("REQUEST:ECHO;one")
        check(wait_for(lambda: clip_text() == "RESPONSE:one"), "%s, a clipboard request is answered" % what)
        check(control(rt, "HTTPGET;http://127.0.0.1:1/x;2") == "RESPONSE:",
              "%s, an HTTPGET that fails (its line said) is answered" % what)
        check(control(rt, "ECHO;after") == "RESPONSE:after", "%s, the control file is answered after it" % what)
        owner = ClipboardOwner({"UTF8_STRING": b"kept", RAW_PREFIX + "TVRI": b"ECHO;raw"})
        try:
            check(wait_for(lambda: clip_get(RAW_PREFIX + "TVRO") == b"raw") and clip_text() == "kept",
                  "%s, a TVRI request is answered and the text put back" % what)
        finally:
            owner.close()
        local = rt.path("ternvalecontrol.txt")
        write(local, "REQUESTFILE:ECHO;local")
        check(wait_for(lambda: read(local) == "local"), "%s, the local control file is answered" % what)
        clip_set_text("UNICODETOHEX:Hi")
        check(wait_for(lambda: clip_text() == "RESPONSE:48006900"), "%s, a conversion is answered" % what)
        write(rt.control, "REQUEST:QUIT")
        check(ends(proc) == 0, "%s, QUIT ends the runtime" % what)
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        rt.cleanup()


if __name__ == "__main__":
    from Xlib import display
    keeper = display.Display()  # the display server resets when its last client leaves
    for count in range(4):
        for closed in itertools.combinations((0, 1, 2), count):
            print("--- descriptors closed: %r" % (closed,), flush=True)
            each_request_kind(closed)
