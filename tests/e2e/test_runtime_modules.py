"""TernvaleRT carries the framework core and the C++ library in its executable. The modules it
loads from "TernvaleRT Libs" (the display backend, the HTTP backend, the clipboard reader) must
work there and bind to the executable's copies: a module that brought libfwcore.so or
libstdc++.so along would run a second framework (its own application, timers and queues) beside
the program's. A keep-running runtime answers an HTTPGET, shows its control window and scans the
clipboard; its memory map then holds each module and neither of those libraries."""
import os

from runtime_e2e import Runtime, check, read, wait_for, write
from service_server import ServiceServer


def ask(rt, request):
    """Writes a request into the control file and waits for its response."""
    write(rt.control, "REQUEST:" + request)

    def answered():
        text = read(rt.control)
        return text if text and text.startswith("RESPONSE:") else None
    text = wait_for(answered)
    check(text is not None, "%r is answered through the control file" % request)
    os.remove(rt.control)
    return text[len("RESPONSE:"):]


def mapped_files(pid):
    with open("/proc/%d/maps" % pid) as f:
        return {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}


def main():
    if not os.environ.get("DISPLAY"):
        print("skip: the display backend and the clipboard reader need a display", flush=True)
        return
    server = ServiceServer()
    rt = Runtime()
    try:
        rt.start_keeping_running()
        check(ask(rt, "HTTPGET;%s/email_read.php;10" % server.base) == server.state.email_reply,
              "HTTPGET answers through the HTTP backend")
        check(ask(rt, "WINDOWSHOWTITLE;Modules") == "Done", "the control window is shown")
        libs = os.path.join(os.path.realpath(rt.folder), "TernvaleRT Libs")
        wanted = [os.path.join(libs, name) for name in ("libfwgtk.so", "libfwhttp.so", "libfwx11clip.so")]
        check(wait_for(lambda: all(path in mapped_files(rt.proc.pid) for path in wanted)),
              "the runtime loaded its display backend, HTTP backend and clipboard reader from its Libs folder")
        files = mapped_files(rt.proc.pid)
        second = sorted(path for path in files
                        if os.path.basename(path).startswith(("libfwcore.so", "libstdc++.so")))
        check(not second, "no second framework core or C++ library is loaded beside the executable's: %r"
              % second)
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()
        server.close()
    print("ok", flush=True)


if __name__ == "__main__":
    main()
