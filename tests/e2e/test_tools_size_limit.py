"""A builder tool started under a file-size limit smaller than its options file: "Save Database"
and closing the window show the save-failure box with the file's path and the reason, instead of
the tool being ended by the limit's signal; the edits stay in the window, "Cancel" keeps the tool
open, "Quit" ends it with exit code 0, and the old options file stays whole with no temporary
file beside it."""
import os
import resource
import time

from suite_e2e import check, close_window, wait_until
from tools_e2e import press_in_box, quit_after_save_failure, read, save_failure_box, tool_test

REASON = "File too large"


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
        press_in_box(tool, save_failure_box(tool, options, REASON, ["OK"]), "OK")
        check(read(options) == old, "the old options file stays whole")

        close_window(tool.wid)
        press_in_box(tool, save_failure_box(tool, options, REASON, ["Quit", "Cancel"]), "Cancel")
        time.sleep(0.3)
        check(tool.proc.poll() is None, "Cancel keeps the tool open")
        check(tool.text("OutputFolderEdit") == "/second/output", "with the edits in its window")

        quit_after_save_failure(tool, options, REASON, old)


if __name__ == "__main__":
    main()
