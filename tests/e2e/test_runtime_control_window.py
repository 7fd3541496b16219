"""TernvaleRT's control window, shown through the shared control file, has no menu bar: a
window shows a menu bar only when it names one, and the control window names none."""
from suite_e2e import check, find, find_all, find_app, start, stop, wait_exit
from test_runtime_keywords import Runtime, control_request


def main():
    rt = Runtime()
    proc = start(rt.exe, env={"PATH": rt.env()["PATH"]})
    try:
        check(control_request(rt, "RUNUNTILQUIT") == "Done", "the runtime keeps running")
        check(control_request(rt, "WINDOWSHOWTITLE;Control Window") == "Done", "the control window is shown")
        app = find_app("TernvaleRT")
        check(app is not None, "the runtime is in the accessibility tree")
        frame = find(app, role="frame", name="Control Window")
        check(frame is not None, "the control window is on screen")
        check(find_all(frame, "menu bar") == [] and find_all(frame, "menu") == [],
              "the control window shows no menu bar")
        check(control_request(rt, "QUIT") == "Done", "QUIT through the control file")
        check(wait_exit(proc) == 0, "the runtime quits")
    finally:
        stop(proc)


if __name__ == "__main__":
    main()
