"""A builder tool whose options folder is full: "Save Database" and closing the window say so,
with the file's path and the reason; closing asks whether to quit all the same, with the focus
on "Cancel", the default, which Return presses; stays on "Cancel" and ends on "Quit"; the old options file stays whole and no temporary file is left."""
import os
import subprocess
import time

from a11y_e2e import check_box_answers_return
from suite_e2e import check, close_window, fail, wait_until
from tools_e2e import press_in_box, quit_after_save_failure, read, save_failure_box, tool_test

REASON = "No space left on device"


def fill(folder):
    """Takes every free byte of the file system with one file."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        while os.write(fd, b"f" * 4096) > 0:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


def main():
    if os.geteuid() != 0:
        print("skip: mounting a tmpfs needs root", flush=True)
        return
    with tool_test("Galdeck") as sandbox:
        config = os.path.join(sandbox.home, ".config")
        os.makedirs(config)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", config]).returncode != 0:
            fail("a small tmpfs can be mounted")
        try:
            options = os.path.join(config, "Brackwell", "Galdeck.ini")
            tool = sandbox.start()
            tool.set_text("SourceFolderEdit", "/first/source")
            tool.press_with_mouse("SaveDatabaseBtn")
            check(wait_until(lambda: os.path.exists(options)) is not None, "a save with room writes the file")
            time.sleep(0.3)
            check(not tool.message_boxes(), "and says nothing")
            old = read(options)

            fill(config)
            tool.set_text("SourceFolderEdit", "/second/source")
            tool.press_with_mouse("SaveDatabaseBtn")
            press_in_box(tool, save_failure_box(tool, options, REASON, ["OK"]), "OK")

            close_window(tool.wid)
            save_failure_box(tool, options, REASON, ["Quit", "Cancel"])
            # The ring is on Cancel, the default: Return presses it.
            check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "Quit all the same?", "Cancel")
            time.sleep(0.3)
            check(tool.proc.poll() is None, "Cancel keeps the tool open")
            check(tool.text("SourceFolderEdit") == "/second/source", "with the edits in its window")

            quit_after_save_failure(tool, options, REASON, old)
        finally:
            subprocess.run(["umount", "-l", config])


if __name__ == "__main__":
    main()
