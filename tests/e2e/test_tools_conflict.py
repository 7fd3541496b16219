"""Galdeck's save meets a change that another copy made to the same field since this one last
read or wrote the options file (here made to the file directly, as that copy's save would): the
box names the record and what the other copy did, and offers "Take Theirs", "Keep Mine" and
"Cancel". "Take Theirs" saves the rest and shows the other copy's value; closing the window with
a conflict stays open on Escape (its "Cancel") and saves this copy's value on "Keep Mine"."""
import os
import time

from suite_e2e import check, close_window, extents, look, matches, wait_exit, wait_until, xdotool
from tools_e2e import press_in_box, read, tool_test


def other_copy_saves(path, old, new):
    """Replaces the file through a rename, as a tool's save does, with one value changed."""
    data = read(path)
    check(old in data, "the file holds %r" % old)
    with open(path + ".other", "wb") as f:
        f.write(data.replace(old, new, 1))
    os.rename(path + ".other", path)


def conflict_box(tool, names):
    boxes = wait_until(lambda: tool.message_boxes() or None)
    check(boxes is not None and len(boxes) == 1, "one message box appears")
    label, buttons, window = boxes[0]
    check(names in label, "it names the record and what the other copy did (got %r)" % label)
    shown = look(window, lambda b: (extents(b)[0], b.name) if matches(b, "push button") and b.name in buttons else None)
    left_to_right = [name for _, name in sorted(shown)]
    check(left_to_right == ["Take Theirs", "Keep Mine", "Cancel"],
          "its buttons are the three choices, left to right (got %r)" % left_to_right)
    return label, window


def main():
    with tool_test("Galdeck") as sandbox:
        options = os.path.join(sandbox.home, ".config", "Brackwell", "Galdeck.ini")
        tool = sandbox.start()
        tool.set_text("RecordEdit", "Base")
        tool.set_text("SourceFolderEdit", "/base/source")
        tool.press_with_mouse("SaveDatabaseBtn")
        check(wait_until(lambda: os.path.exists(options) and b"/base/source" in read(options)) is not None,
              "the first save writes the file")

        other_copy_saves(options, b"<Source>/base/source</Source>", b"<Source>/other/source</Source>")
        tool.set_text("SourceFolderEdit", "/mine/source")
        tool.press_with_mouse("SaveDatabaseBtn")
        _, box = conflict_box(tool, '"Base" in row 1: the other copy changed its "Source" to "/other/source"')
        press_in_box(tool, box, "Take Theirs")
        check(wait_until(lambda: tool.text("SourceFolderEdit") == "/other/source") is not None,
              "the window shows the other copy's value")
        check(b"<Source>/other/source</Source>" in read(options), "and the file holds it")

        other_copy_saves(options, b"<Source>/other/source</Source>", b"<Source>/other/2</Source>")
        tool.set_text("SourceFolderEdit", "/mine/2")
        close_window(tool.wid)
        label, box = conflict_box(tool, '"Base" in row 1: the other copy changed its "Source" to "/other/2"')
        check("Cancel saves nothing and keeps the window open" in label, "closing says that Cancel keeps the window open")
        xdotool("key", "Escape")  # the box has the keyboard; Escape is its Cancel
        check(wait_until(lambda: not tool.message_boxes()) is not None, "Escape closes the box")
        time.sleep(0.3)
        check(tool.proc.poll() is None, "Cancel keeps the tool open")
        check(b"<Source>/other/2</Source>" in read(options), "and saves nothing")

        close_window(tool.wid)
        _, box = conflict_box(tool, '"Base" in row 1: the other copy changed its "Source" to "/other/2"')
        press_in_box(tool, box, "Keep Mine")
        check(wait_exit(tool.proc) == 0, "Keep Mine saves and ends the tool with exit code 0")
        check(b"<Source>/mine/2</Source>" in read(options), "the file holds this copy's value")


if __name__ == "__main__":
    main()
