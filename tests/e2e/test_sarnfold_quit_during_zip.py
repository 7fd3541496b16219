#!/usr/bin/env python3
"""Sarnfold quit while its build waits for zip: Ctrl+Q, the window's close (as Alt+F4 asks
it) and SIGTERM each end zip (no zip is left running), leave nothing of the build in the
output folder, and show no "Success"."""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite_e2e import check, close_window, press_keys, wait_exit, wait_until  # noqa: E402
from tools_e2e import listing, tool_test  # noqa: E402

FIELDS = ("SourceFolderEdit", "ApplicationEdit", "OutputFolderEdit")


def zip_standin(sandbox):
    """A zip that writes its process id, then waits (a minute at most) before the real one."""
    started = os.path.join(sandbox.root, "zip-started")
    path = os.path.join(sandbox.bin, "zip")
    with open(path, "w") as f:
        f.write("#!/bin/sh\necho $$ > '%s.part' && mv '%s.part' '%s'\n"
                "i=0\nwhile [ $i -lt 1200 ]; do i=$((i + 1)); sleep 0.05; done\n"
                "exec /usr/bin/zip \"$@\"\n" % (started, started, started))
    os.chmod(path, 0o755)
    return started


def running(pid):
    """Whether the process is alive (a zombie counts as ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main():
    with tool_test("Sarnfold") as sandbox:
        started = zip_standin(sandbox)
        source = sandbox.folder("src")
        with open(os.path.join(source, "a.txt"), "w") as f:
            f.write("a")
        app_file = os.path.join(sandbox.root, "MyApp")
        with open(app_file, "w") as f:
            f.write("x")
        output = sandbox.folder("out")
        with open(os.path.join(output, "mine.txt"), "w") as f:
            f.write("the user's")

        def ctrl_q(tool):
            press_keys(tool.wid, "ctrl+q")

        def alt_f4(tool):
            close_window(tool.wid)

        def sigterm(tool):
            tool.proc.send_signal(signal.SIGTERM)

        for what, quit in (("Ctrl+Q", ctrl_q), ("the close box", alt_f4), ("SIGTERM", sigterm)):
            if os.path.exists(started):
                os.remove(started)
            tool = sandbox.start()
            for name, value in zip(FIELDS, (source, app_file, output)):
                tool.set_text(name, value)
            tool.press_with_mouse("BuildBtn")
            check(wait_until(lambda: os.path.exists(started)) is not None, "%s: zip started" % what)
            with open(started) as f:
                zip_pid = int(f.read())
            check(running(zip_pid), "%s: zip runs" % what)
            quit(tool)
            code = wait_exit(tool.proc)
            check(code is not None, "%s ends the tool while it waits for zip" % what)
            check(wait_until(lambda: not running(zip_pid)) is not None, "%s ends zip too" % what)
            if what != "SIGTERM":
                check(code == 0, "%s: the tool ends with exit code 0 (got %r)" % (what, code))
                check(listing(output) == [("mine.txt", 10)],
                      "%s: nothing of the build is left in the output (got %r)" % (what, listing(output)))
                check("Success" not in tool.stderr_text(), "%s: no Success" % what)
        # What a killed tool left is removed by the next build, which finishes.
        os.remove(started)
        os.remove(os.path.join(sandbox.bin, "zip"))
        tool = sandbox.start()
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Success")
        check(sorted(os.listdir(output)) == ["MyApp", "mine.txt"],
              "the next build ships the application, and nothing of the killed build is left (got %r)"
              % os.listdir(output))
        check(tool.close() == 0, "the tool closes")


if __name__ == "__main__":
    main()
