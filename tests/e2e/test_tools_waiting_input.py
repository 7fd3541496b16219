"""A builder tool whose build waits for the options folder's lock (held here) takes no input
from an assistive tool either: a screen reader's or any accessibility client's new text for a
field and its choice of another record in the record popup act on insensitive widgets, and
both are refused while the window waits; the build then goes on with the record pressed on."""
import fcntl
import os
import time

import pyatspi

from suite_e2e import check, click_button, text_of, wait_until
from tools_e2e import press_in_box, save_failure_box, tool_test

REASON = "Another program is saving the options in this folder"


def main():
    with tool_test("Galdeck") as sandbox:
        tool = sandbox.start()
        tool.set_text("SourceFolderEdit", "/first/source")
        tool.press_with_mouse("SaveDatabaseBtn")
        folder = os.path.join(sandbox.home, ".config", "Brackwell")
        options = os.path.join(folder, "Galdeck.ini")
        check(wait_until(lambda: os.path.exists(options)) is not None, "the first save writes the file")
        shown = tool.record_shown()
        held = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        try:
            fcntl.flock(held, fcntl.LOCK_EX)
            tool.press_with_mouse("BuildBtn")
            field = tool.control("SourceFolderEdit")
            check(wait_until(lambda: not field.getState().contains(pyatspi.STATE_SENSITIVE))
                  is not None, "the window holds its input while the build waits")
            field.queryEditableText().setTextContents("/other/source")
            tool.control("RecordPopup").querySelection().selectChild(2)
            time.sleep(0.3)
            check(text_of(field) == "/first/source",
                  "a field's text set by an assistive tool is refused (got %r)" % text_of(field))
            check(tool.record_shown() == shown,
                  "another record chosen by an assistive tool is refused (got %r)" % tool.record_shown())
            window = save_failure_box(tool, options, REASON, ["OK"])
            click_button(window, "OK")
        finally:
            os.close(held)
        # The build went on with the record pressed on, whose source its check finds missing.
        boxes = wait_until(lambda: [b for b in tool.message_boxes() if REASON not in b[0]] or None)
        check(boxes is not None and len(tool.message_boxes()) == 1, "one box follows: the build's check")
        check(text_of(field) == "/first/source" and tool.record_shown() == shown,
              "the window still shows the record pressed on")
        press_in_box(tool, boxes[0][2], "OK")


if __name__ == "__main__":
    main()
