"""Ferrowind as a screen reader meets it: its window and its message box, each control named by
its caption or its label and no internal name read out; the request field has the focus when
the window opens; Alt and a menu's letter open the menu ("Edit " too); the box's focused button
is its default, and the focus returns to the button that opened the box."""
import shutil

from a11y_e2e import audit, check_box_answers_return, check_menus_open_with_alt, identifiers, wait_focus
from suite_e2e import ProgramWindow, check, press_keys, wait_until
from test_console import COPIES, console_copy


def main():
    console = ProgramWindow("Ferrowind", console_copy(with_runtime=False))
    try:
        idents = identifiers(console.app)
        audit(console.frame, "the console window", idents)
        check(console.control("RequestMessageEdit").name == "Request Message:", "the request field is named by its label")
        press_keys(console.wid, "Tab")
        wait_focus(console.frame, "ResponseMessageEdit", "the request field had the focus, so Tab")
        check_menus_open_with_alt(console.frame, console.wid, [("f", "File"), ("e", "Edit ")])

        # Run without the runtime beside the console shows a box.
        console.control("RunBtn").queryComponent().grabFocus()
        wait_focus(console.frame, "RunBtn", "Run given the focus")
        press_keys(console.wid, "space")
        boxes = wait_until(lambda: [b for b in console.app if b is not None and b.getRoleName() == "alert"] or None)
        check(boxes is not None, "Run without the runtime shows a box")
        audit(boxes[0], "the console's message box", idents)
        check_box_answers_return(console.app, console.proc.pid, console.wid, "the console's message box", "OK")
        wait_focus(console.frame, "RunBtn", "after the box")
        print("PASS")
    finally:
        console.kill()
        for root in COPIES:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
