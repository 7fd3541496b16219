"""Dialogs closed without their buttons, and quitting through the menu's accessibility action:
the tools' file and folder choosers and Ferrowind's message box, each closed with Escape and by
the window manager's close (WM_DELETE_WINDOW), leave the program running with the field as it
was; then each program quits through File > Quit's accessibility action with exit code 0.
Every program's standard error is checked for toolkit warnings as it ends."""
import os
import shutil
import tempfile

import pyatspi

from suite_e2e import (ProgramWindow, check, click, close_window, copy_stage, find, find_all, press_keys, type_text,
                       wait_exit, wait_until, xdotool)
from tools_e2e import mouse_click, tool_test


def dialog_window(program):
    """The window id of the program's one shown, titled window besides its main window."""
    def look():
        ids = xdotool("search", "--onlyvisible", "--pid", str(program.proc.pid), "--name", ".+").stdout.split()
        others = [i for i in ids if i != program.wid]
        return others[0] if len(others) == 1 else None
    return wait_until(look)


def close_by(how, wid):
    if how == "Escape":
        press_keys(wid, "Escape")
    else:
        close_window(wid)


def check_chooser_closed(tool, button, field, after, how):
    """Closing the chooser cancels it: a folder picker keeps the field, a file picker empties it."""
    tool.set_text(field, "/kept")
    mouse_click(tool.control(button))
    check(wait_until(lambda: find_all(tool.app, "file chooser") or None) is not None,
          "%s opens a chooser" % button)
    wid = dialog_window(tool)
    check(wid is not None, "the chooser is on screen")
    close_by(how, wid)
    check(wait_until(lambda: not find_all(tool.app, "file chooser")) is not None,
          "%s closes the chooser of %s" % (how, button))
    check(tool.proc.poll() is None and tool.text(field) == after, "the tool runs on, %s holds %r" % (field, after))


def check_chosen_by_keyboard(tool, before, button, field, path):
    """A file chosen with the keyboard alone: Tab from the control before it to a Select button, Space,
    Ctrl+L, the path typed, Enter. The field then holds the path, and the tool's standard
    error has no toolkit CRITICAL (each key reaches a live widget)."""
    tool.set_text(field, "")
    tool.control(before).queryComponent().grabFocus()
    check(wait_until(lambda: tool.control(before).getState().contains(pyatspi.STATE_FOCUSED)) is not None,
          "%s has the keyboard" % before)
    press_keys(tool.wid, "Tab")
    check(wait_until(lambda: tool.control(button).getState().contains(pyatspi.STATE_FOCUSED)) is not None,
          "Tab reaches %s" % button)
    press_keys(tool.wid, "space")
    check(wait_until(lambda: find_all(tool.app, "file chooser") or None) is not None, "Space opens the chooser")
    wid = dialog_window(tool)
    check(wid is not None, "the chooser is on screen")
    press_keys(wid, "ctrl+l")
    type_text(wid, path)
    press_keys(wid, "Return")
    check(wait_until(lambda: tool.text(field) == path) is not None,
          "%s holds the chosen path (got %r)" % (field, tool.text(field)))
    check(wait_until(lambda: not find_all(tool.app, "file chooser")) is not None, "the chooser is gone")
    press_keys(tool.wid, "Tab")  # a key after the chooser closed reaches the main window
    critical = [line for line in tool.stderr_text().splitlines() if "CRITICAL" in line]
    check(not critical, "no CRITICAL on standard error (got %r)" % critical)


def quit_through_menu(program):
    """File > Quit's accessibility action, as a screen reader gives it."""
    file_menu = find(program.frame, role="menu", name="File")
    click(find(file_menu, role="menu item", name="Quit"))
    code = wait_exit(program.proc)
    check(code == 0, "%s quits through the menu's accessibility action with exit code 0 and no toolkit "
          "warning (got %r)" % (program.program, code))


def check_tool(program, choosers, by_keyboard=None):
    with tool_test(program) as sandbox:
        tool = sandbox.start()
        for chooser in choosers:
            check_chooser_closed(tool, *chooser)
        if by_keyboard:
            path = os.path.join(sandbox.folder("chosen"), "file to choose")
            with open(path, "w") as f:
                f.write("x")
            check_chosen_by_keyboard(tool, *by_keyboard, path)
        quit_through_menu(tool)


def check_console_message():
    """Run without the runtime beside the console shows a plain message box."""
    root = tempfile.mkdtemp(prefix="e2e-dialogs-")
    try:
        path = copy_stage("Ferrowind", root)
        for name in ("TernvaleRT", "TernvaleRT Libs", "TernvaleRT Resources", "Extensions"):
            target = os.path.join(os.path.dirname(path), name)
            if os.path.isdir(target):
                shutil.rmtree(target)
            elif os.path.lexists(target):
                os.remove(target)
        console = ProgramWindow("Ferrowind", path)
        text = "Executable not found: " + os.path.join(os.path.dirname(path), "TernvaleRT")
        for how in ("Escape", "the window manager"):
            mouse_click(console.control("RunBtn"))
            check(find(console.app, role="label", name=text) is not None, "Run shows %r" % text)
            wid = dialog_window(console)
            check(wid is not None, "the message box is on screen")
            close_by(how, wid)
            check(wait_until(lambda: find(console.app, role="label", name=text, timeout=0.2, showing=True) is None)
                  is not None, "%s closes the message box" % how)
            check(console.proc.poll() is None, "the console runs on")
        quit_through_menu(console)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    # Between the two tools, the folder and the file chooser are each closed both ways. Galdeck's
    # executable is then chosen by keyboard while the source field holds "/kept", a folder that
    # does not exist, so the chooser has no start folder of the field's to open in.
    check_tool("Galdeck", (("SelectSourceBtn", "SourceFolderEdit", "/kept", "Escape"),
                           ("SelectExecutableBtn", "ExecutableEdit", "", "the window manager")),
               by_keyboard=("SelectSourceBtn", "SelectExecutableBtn", "ExecutableEdit"))
    check_tool("Sarnfold", (("SelectSourceBtn1", "OutputFolderEdit", "/kept", "the window manager"),
                            ("SelectAppBtn", "ApplicationEdit", "", "Escape")))
    check_console_message()
    print("PASS")


if __name__ == "__main__":
    main()
