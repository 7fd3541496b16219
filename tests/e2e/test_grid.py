"""The grid control in a real window under a window manager, through its demonstration
program: click and edit a cell and Tab on, click away from each kind of editor, Tab beside a
hidden column, toggle check boxes, drag a slider, resize a column by its border, copy a
range and read it with xclip, paste it back, paste Unicode lines ending in CR LF, cancel an edit with Escape, visit popup
and combo cells without a choice, and copy and save with an edit still open."""
import os
import subprocess
import tempfile
import time

from suite_e2e import check, fail, staged, start, wait_exit, wait_until, window_id, window_origin, xdotool

# The demonstration's layout (grid coordinates): header column 40 wide, header row and rows
# 20 high, columns 80 wide but column 5 (check boxes) 130; the grid at (10, 10) in the window.
GRID_LEFT, GRID_TOP = 10, 10
COLUMN_LEFT = {1: 40, 2: 120, 3: 200, 4: 280, 5: 360, 6: 490}


def row_y(row):
    """The middle of a row, below the 20-pixel header row."""
    return 20 * row + 10


class WindowManager:
    """openbox on the test's display: its title bar moves the window's contents down from
    the frame's origin, as on a desktop."""

    def __init__(self):
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        check(wait_until(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
            timeout=20).stdout), "openbox manages the display")

    def stop(self):
        self.proc.terminate()
        wait_exit(self.proc, 10)


class Demo:
    def __init__(self):
        self.state_path = os.path.join(tempfile.mkdtemp(prefix="grid-e2e-"), "state.txt")
        self.proc = start(staged("GridDemo"), env={"GRID_DEMO_STATE": self.state_path}, a11y=False)
        self.wid = window_id("Grid Host", pid=self.proc.pid)
        check(self.wid is not None, "the demonstration window shows")
        check(wait_until(lambda: "event Ready" in self.read()), "the demonstration filled its grid")
        x, y = window_origin(self.wid)
        self.x0, self.y0 = x + GRID_LEFT, y + GRID_TOP

    def read(self):
        try:
            with open(self.state_path, encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def value(self, column, row):
        prefix = "cell %d,%d=" % (column, row)
        for line in self.read().splitlines():
            if line.startswith(prefix):
                return line[len(prefix):]
        return None

    def has(self, line):
        return line in self.read().splitlines()

    def move(self, x, y):
        # No --sync: xdotool ends once the display server took the move, and its wait for the
        # move never ends when the pointer is already at the point.
        xdotool("mousemove", str(self.x0 + x), str(self.y0 + y))

    def click(self, x, y):
        self.move(x, y)
        xdotool("click", "1")
        time.sleep(0.3)

    def drag(self, points):
        self.move(*points[0])
        xdotool("mousedown", "1")
        for p in points[1:]:
            time.sleep(0.1)
            self.move(*p)
        time.sleep(0.1)
        xdotool("mouseup", "1")
        time.sleep(0.3)

    def keys(self, *names):
        for name in names:
            xdotool("key", "--clearmodifiers", name)
            time.sleep(0.15)

    def button(self, x):
        xdotool("mousemove", str(self.x0 - GRID_LEFT + x), str(self.y0 - GRID_TOP + 353))
        xdotool("click", "1")
        time.sleep(0.3)


def clipboard_text():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10).stdout


def click_away(demo):
    """A press elsewhere commits what an editor holds, as Tab does: on another cell, on a
    plain text cell, on a header, from the text field, the combo box and the popup. Column
    1 is 39 pixels wider by now."""
    left = {c: COLUMN_LEFT[c] + (39 if c > 1 else 0) for c in COLUMN_LEFT}
    cases = [
        # (column, row of the edited cell, keys that edit it, expected value, where to press)
        (2, 3, ["ctrl+a", "type:clicked-away"], "clicked-away", (left[2] + 40, row_y(6))),
        (2, 4, ["ctrl+a", "type:to-text"], "to-text", (left[1] + 40, row_y(4))),
        (2, 5, ["ctrl+a", "type:to-header"], "to-header", (left[1] + 40, 10)),
        (4, 3, ["ctrl+a", "type:combo-away"], "combo-away", (left[1] + 40, row_y(3))),
        (3, 3, ["space", "Down", "Return"], "blue", (left[1] + 40, row_y(8))),
    ]
    for column, row, keys, expected, (x, y) in cases:
        demo.click(left[column] + 30, row_y(row))
        check(wait_until(lambda: demo.has("selected=%d,%d" % (column, row))), "cell (%d, %d) selected" % (column, row))
        for key in keys:
            if key.startswith("type:"):
                xdotool("type", "--delay", "30", key[5:])
            else:
                demo.keys(key)
        demo.click(x, y)
        check(wait_until(lambda: demo.value(column, row) == expected),
              "a press elsewhere commits %r into (%d, %d)" % (expected, column, row))
        check(demo.has("event CellChanged %d,%d" % (column, row)), "and raises CellChanged for (%d, %d)" % (column, row))


def left_of(column):
    """A column's left edge once column 1 is 39 pixels wider."""
    return COLUMN_LEFT[column] + (39 if column > 1 else 0)


def escape_cancels(demo):
    """Escape closes the editor: the cell keeps its value, no CellChanged, and a click on
    another cell afterwards stores nothing."""
    demo.click(left_of(2) + 30, row_y(8))
    check(wait_until(lambda: demo.has("selected=2,8")), "cell (2, 8) selected")
    before = demo.value(2, 8)
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "30", "esc-typed")
    demo.keys("Escape")
    demo.click(left_of(1) + 30, row_y(8))
    check(wait_until(lambda: demo.has("event CellClick 1,8")), "the click after Escape lands")
    check(demo.value(2, 8) == before, "Escape keeps %r in (2, 8)" % before)
    check(not demo.has("event CellChanged 2,8"), "Escape raises no CellChanged")


def visits_change_nothing(demo):
    """Popup and combo cells holding texts outside their choices, or in other letters, are
    opened and left without a choice: each keeps its value exactly, with no CellChanged."""
    fed = b"a\tpurple\tGREEN\nb\tBLUE\tTwo\n"
    feeder = subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    feeder.communicate(fed)
    check(wait_until(lambda: clipboard_text() == fed), "xclip serves the texts")
    demo.button(170)
    check(wait_until(lambda: demo.value(3, 5) == "purple" and demo.value(3, 6) == "BLUE"), "the texts are pasted")
    for column, row, value in [(3, 5, "purple"), (3, 6, "BLUE"), (4, 5, "GREEN"), (4, 6, "Two")]:
        demo.click(left_of(column) + 30, row_y(row))
        check(wait_until(lambda: demo.has("event CellClick %d,%d" % (column, row))), "(%d, %d) opened" % (column, row))
        demo.click(left_of(1) + 30, row_y(7))
        check(wait_until(lambda: demo.has("selected=1,7")), "left for (1, 7)")
        check(demo.value(column, row) == value, "a visit keeps %r in (%d, %d)" % (value, column, row))
        check(not demo.has("event CellChanged %d,%d" % (column, row)), "a visit of (%d, %d) reports nothing" % (column, row))
        demo.click(left_of(1) + 30, row_y(8))  # the next visit's click is not a double click
    demo.button(60)  # the demonstration owns the clipboard again, so xclip ends


def copy_and_save_commit_first(demo):
    """Copy and Save, pressed with an edit still open, store the edit first."""
    demo.click(left_of(2) + 30, row_y(1))
    check(wait_until(lambda: demo.has("selected=2,1")), "cell (2, 1) selected")
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "30", "copy-typed")
    demo.button(60)
    check(wait_until(lambda: clipboard_text().startswith(b"copy-typed\t")), "Copy copies the open edit")
    demo.click(left_of(2) + 30, row_y(2))
    check(wait_until(lambda: demo.has("selected=2,2")), "cell (2, 2) selected")
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "30", "save-typed")
    demo.button(390)
    check(wait_until(lambda: demo.has("event Saved") and demo.value(2, 2) == "save-typed"),
          "Save stores the open edit")


def tab_beside_hidden_column(demo):
    """With the popup column hidden, Tab from the last row of the edit column goes on to the
    combo column, and what is typed there lands in it."""
    demo.button(280)
    check(wait_until(lambda: demo.has("selected=2,40")), "the last edit cell is selected")
    xdotool("type", "--delay", "30", "last")
    demo.keys("Tab")
    check(wait_until(lambda: demo.has("selected=4,1")), "Tab passes the hidden column 3")
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "30", "seen")
    demo.keys("Tab")
    check(wait_until(lambda: demo.value(4, 1) == "seen"), "the typed text lands in the combo column")
    check(demo.value(3, 1) == "green", "the hidden popup column is unchanged")


def main():
    wm = WindowManager()
    try:
        drive_demo()
    finally:
        wm.stop()  # also when a check fails, so no later test runs under it


def drive_demo():
    demo = Demo()

    # Edit cell (2, 1) in place and Tab on to the next edit-field cell down the column.
    demo.click(COLUMN_LEFT[2] + 40, 30)
    check(wait_until(lambda: demo.has("event CellClick 2,1")), "a click on cell (2, 1) raises CellClick")
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "30", "hello")
    demo.keys("Tab")
    check(wait_until(lambda: demo.value(2, 1) == "hello"), "the typed text is committed into cell (2, 1)")
    check(demo.has("event CellChanged 2,1"), "the commit raises CellChanged for (2, 1)")
    check(wait_until(lambda: demo.has("selected=2,2")), "Tab moves the selection to cell (2, 2)")
    xdotool("type", "--delay", "30", "second")
    demo.keys("Tab")
    check(wait_until(lambda: demo.value(2, 2) == "second"), "the field opened by Tab edits cell (2, 2)")

    # Check boxes: item A of cell (5, 2) is checked; a click clears it, a click on B checks B.
    demo.click(COLUMN_LEFT[5] + 12, 49)
    check(wait_until(lambda: demo.value(5, 2) == ""), "a click on a checked box clears it")
    demo.click(COLUMN_LEFT[5] + 40, 49)
    check(wait_until(lambda: demo.value(5, 2) == "B"), "a click on box B checks it")
    check(demo.has("event CellChanged 5,2"), "toggling raises CellChanged")

    # Drag the slider of cell (6, 3) from 50 towards its right end.
    left = COLUMN_LEFT[6]
    demo.drag([(left + 40, 70), (left + 50, 70), (left + 70, 70)])
    check(wait_until(lambda: demo.value(6, 3) == "94"), "the slider follows the drag to 94")
    check(demo.has("event CellChanged 6,3"), "the end of the drag raises CellChanged")

    # Resize column 1 by its border in the header row: 40 pixels wider.
    demo.drag([(COLUMN_LEFT[2] - 1, 10), (COLUMN_LEFT[2] + 19, 10), (COLUMN_LEFT[2] + 39, 10)])
    check(wait_until(lambda: demo.has("width 1=119")), "dragging the border widens column 1 (80 to 119)")

    # Copy columns 2..4 of rows 1..3, read the clipboard with xclip, paste into rows 5..7.
    demo.button(60)
    expected = "hello\tgreen\ttwo\nsecond\tgreen\ttwo\nedit 3\tgreen\ttwo"
    check(wait_until(lambda: clipboard_text() == expected.encode()), "xclip reads the copied range")
    demo.button(170)
    check(wait_until(lambda: demo.value(2, 5) == "hello" and demo.value(4, 7) == "two"),
          "pasting puts the range back into rows 5..7")

    # Unicode lines ending in CR LF from another program: one row per line, nothing lost.
    # xclip stays in the background to serve the clipboard: it must hold none of our pipes.
    feeder = subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fed = "é\tü\t€\r\nx\r\n".encode("utf-8")
    feeder.communicate(fed)
    # The paste is pressed once xclip owns the clipboard, not before.
    check(wait_until(lambda: clipboard_text() == fed), "xclip serves the Unicode lines")
    demo.button(170)
    check(wait_until(lambda: demo.value(3, 5) == "ü" and demo.value(4, 5) == "€"), "Unicode text pastes unchanged")
    check(demo.value(2, 6) == "x" and demo.value(2, 7) == "", "CR LF is one line break; missing lines paste empty")

    demo.button(60)  # the demonstration owns the clipboard again, so xclip ends
    click_away(demo)
    escape_cancels(demo)
    visits_change_nothing(demo)
    copy_and_save_commit_first(demo)
    tab_beside_hidden_column(demo)
    demo.proc.terminate()
    wait_exit(demo.proc, 10)
    print("PASS")


if __name__ == "__main__":
    try:
        main()
    except subprocess.TimeoutExpired as error:
        fail("timed out: %s" % error)
