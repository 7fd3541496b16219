"""A builder tool started under a file-size limit smaller than its options file: "Save Database"
and closing the window show the save-failure box with the file's path and the reason, instead of
the tool being ended by the limit's signal; the edits stay in the window, "Cancel" keeps the tool
open, "Quit" ends it with exit code 0, and the old options file stays whole with no temporary
file beside it."""
import os
import resource
import time

from suite_e2e import check, close_window, find_all, mouse_click, wait_exit, wait_until
from tools_e2e import read, tool_test

REASON = "File too large"


def failure_box(tool, path, buttons):
    """Waits for the one box that says the records could not be saved; checks its text and its
    buttons and gives the window."""
    boxes = wait_until(lambda: tool.message_boxes() or tool.proc.poll() is not None or None)
    check(tool.proc.poll() is None, "the tool is still running (it ended with %s)" % tool.proc.returncode)
    check(boxes and len(tool.message_boxes()) == 1, "one message box appears")
    label, shown, window = tool.message_boxes()[0]
    check(path in label and REASON in label, "it names the options file and the reason (got %r)" % label)
    check(shown == buttons, "its buttons are %r (got %r)" % (buttons, shown))
    return window


def press(window, caption, tool):
    mouse_click(next(b for b in find_all(window, "push button") if b.name == caption))
    check(wait_until(lambda: not tool.message_boxes()) is not None, "%s closes the box" % caption)


def start_limited(sandbox, limit):
    """Starts the tool with the file-size limit, which it inherits; this process keeps its own."""
    saved = resource.getrlimit(resource.RLIMIT_FSIZE)
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, saved[1]))
    try:
        return sandbox.start()
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, saved)


def main():
    with tool_test("Sarnfold") as sandbox:
        options = os.path.join(sandbox.home, ".config", "Brackwell", "Sarnfold.ini")
        first = sandbox.start()
        first.set_text("OutputFolderEdit", "/first/output")
        first.press_with_mouse("SaveDatabaseBtn")
        check(wait_until(lambda: os.path.exists(options)) is not None, "a save without a limit writes the file")
        first.kill()
        old = read(options)

        tool = start_limited(sandbox, len(old) // 2)
        tool.set_text("OutputFolderEdit", "/second/output")
        tool.press_with_mouse("SaveDatabaseBtn")
        press(failure_box(tool, options, ["OK"]), "OK", tool)
        check(read(options) == old, "the old options file stays whole")

        close_window(tool.wid)
        press(failure_box(tool, options, ["Quit", "Cancel"]), "Cancel", tool)
        time.sleep(0.3)
        check(tool.proc.poll() is None, "Cancel keeps the tool open")
        check(tool.text("OutputFolderEdit") == "/second/output", "with the edits in its window")

        close_window(tool.wid)
        press(failure_box(tool, options, ["Quit", "Cancel"]), "Quit", tool)
        check(wait_exit(tool.proc) == 0, "Quit ends the tool with exit code 0")
        check(read(options) == old, "the old options file stays whole")
        check(sorted(os.listdir(os.path.dirname(options))) == ["Sarnfold.ini"], "no temporary file is left")


if __name__ == "__main__":
    main()
