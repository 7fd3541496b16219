"""TernvaleRT's control window, shown through the shared control file, has no menu bar: a
window shows a menu bar only when it names one, and the control window names none."""
import os
import tempfile

from suite_e2e import check, copy_stage, fail, find, find_all, find_app, start, wait_until


def control_request(folder, request, timeout=15):
    """Writes a request into the shared control file and waits for its response."""
    path = os.path.join(folder, "Control.data")
    with open(path, "w") as f:
        f.write("REQUEST:" + request)

    def response():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        return text if text.startswith("RESPONSE:") else None
    text = wait_until(response, timeout)
    if text is None:
        fail("no response to %r in the shared control file" % request)
    os.remove(path)
    return text[len("RESPONSE:"):]


def main():
    root = tempfile.mkdtemp(prefix="e2e-rtwin-")
    exe = copy_stage("TernvaleRT", root)
    ticket = os.path.join(root, "ticket")
    os.mkdir(ticket)
    with open(os.path.join(os.path.dirname(exe), "SharedTicketPath.data"), "w") as f:
        f.write(ticket)
    proc = start(exe)
    try:
        check(control_request(ticket, "RUNUNTILQUIT") == "Done", "the runtime keeps running")
        check(control_request(ticket, "WINDOWSHOWTITLE;Control Window") == "Done", "the control window is shown")
        app = find_app("TernvaleRT")
        check(app is not None, "the runtime is in the accessibility tree")
        frame = find(app, role="frame", name="Control Window")
        check(frame is not None, "the control window is on screen")
        check(find_all(frame, "menu bar") == [] and find_all(frame, "menu") == [],
              "the control window shows no menu bar")
        check(control_request(ticket, "QUIT") == "Done", "QUIT through the control file")
        check(proc.wait(timeout=15) == 0, "the runtime quits")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    main()
