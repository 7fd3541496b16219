"""What a screen reader meets in a program's windows, walked through the accessibility tree:
every control a user can act on has a name, no name or description holds a control's internal
identifier (its accessible id), menus open with Alt and their letter, and the keyboard focus
is where the user left it."""
import re
import subprocess

import pyatspi

from suite_e2e import PATIENCE, check, find, find_all, look, names, press_keys, wait_until, where, xdotool

# Roles of the controls a user acts on; labels, panels and fillers only show.
ACTING = {"push button", "toggle button", "check box", "radio button", "text", "password text", "combo box",
          "menu", "menu item", "check menu item", "radio menu item", "scroll bar", "slider", "spin button",
          "drawing area", "canvas", "table", "page tab"}


def identifiers(root):
    """The accessible ids under the root: the controls' internal names."""
    return set(look(root, lambda node: node.accessibleId or None))


def what_is_read_of(node):
    """What a screen reader reads of a node: its role, accessible id, whether it belongs to a
    combo box's list (the toolkit's part of the combo box, named by the combo box), whether it
    is visible (a hidden button is no control), its name and its description."""
    parent = node.parent
    return (node.getRoleName(), node.accessibleId, parent is not None and parent.getRoleName() == "combo box",
            node.getState().contains(pyatspi.STATE_VISIBLE), node.name, node.description)


def audit(window, what, idents):
    """Checks the window's tree: each shown control of ours (one with an id) and each menu a
    user can act on has a name, and no name or description of them holds an internal name as a
    word (hidden controls are not read out)."""
    names = [re.escape(i) for i in sorted(idents) if i != "content"]  # "content": the layout's, a plain word
    words = re.compile(r"\b(?:%s)\b" % "|".join(names)) if names else None
    nodes = list(look(window, what_is_read_of))
    check(nodes, "%s is in the tree to be read" % what)
    unnamed, leaked = [], []
    for role, ident, in_combo, visible, name, description in nodes:
        ours = bool(ident) or (role in ("menu", "menu item") and not in_combo)
        if ours and visible and role in ACTING and not name.strip():
            unnamed.append("%s %s" % (role, ident))
        for text in (name, description) if visible else ():
            if text and words and words.search(text):
                leaked.append("%s %r: %r" % (role, ident, text))
    check(not unnamed, "%s: every control a user can act on has a name (without: %r)" % (what, unnamed))
    check(not leaked, "%s: no name or description holds an internal name (%r)" % (what, leaked))


def focused(root):
    """The accessible id of the focused control under the root, or None."""
    return next(look(root, lambda node: node.accessibleId if node.accessibleId
                     and node.getState().contains(pyatspi.STATE_FOCUSED) else None), None)


def wait_focus(root, ident, what):
    got = wait_until(lambda: focused(root) == ident, PATIENCE / 4)
    check(got is not None, "%s: the focus is on %s (got %r)" % (what, ident, focused(root)))


def check_menus_open_with_alt(frame, wid, menus):
    """Alt and the menu's letter open each menu of the bar, shown as selected; Escape closes it."""
    for letter, name in menus:
        menu = find(frame, role="menu", name=name)
        check(menu is not None, "the menu bar has %r" % name)
        press_keys(wid, "alt+" + letter)
        check(wait_until(lambda: menu.getState().contains(pyatspi.STATE_SELECTED), PATIENCE / 4) is not None,
              "Alt+%s opens %r" % (letter.upper(), name))
        press_keys(wid, "Escape")
        wait_until(lambda: not menu.getState().contains(pyatspi.STATE_SELECTED), PATIENCE / 4)


def menu_item(frame, name):
    return next(iter(find_all(frame, "menu item", name=name)), None)


def shortcut(item):
    """The accelerator a screen reader says with the menu item ("<Primary>o", "F1")."""
    action = item.queryAction()
    bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
    return bindings[0].split(";")[-1] if bindings else ""


def alert_boxes(app):
    """The message boxes on screen."""
    return list(look(app, where(lambda node: node.getRoleName() in ("alert", "dialog")
                                and node.getState().contains(pyatspi.STATE_SHOWING))))


def managed(wid):
    """A window a window manager would manage: not a menu, list or tooltip popup, which the
    program places itself (override-redirect)."""
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    return "Override Redirect State: no" in info


def box_window(pid, main_wid, title=".*"):
    """The X window of the program's box: its shown window other than the main one, never a
    popup (a menu that is closing may still be shown beside a box that is opening)."""
    def look():
        shown = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", title).stdout.split()
        others = [w for w in shown if w != main_wid and managed(w)]
        return others[-1] if others else None
    return wait_until(look, PATIENCE / 4)


def check_box_answers_return(app, pid, main_wid, what, button, key="Return"):
    """A box is on screen with the focus on its default button: Return presses it and closes
    the box (or key does: Escape closes a box with a single button as that button does)."""
    boxes = wait_until(lambda: alert_boxes(app) or None)
    check(boxes is not None and len(boxes) == 1, "%s: one box appears" % what)
    box = boxes[0]
    # The box gets the keyboard, as a window manager gives it to a window that opens.
    wid = box_window(pid, main_wid)
    check(wid is not None, "%s: the box is on screen" % what)
    xdotool("windowfocus", "--sync", wid)
    focus = find(box, role="push button", focused=True, timeout=PATIENCE / 4)
    check(focus is not None and focus.name == button,
          "%s: the focus is on %r (got %r)" % (what, button, focus and focus.name))
    check(focus.getState().contains(pyatspi.STATE_IS_DEFAULT), "%s: the focused button is the default" % what)
    press_keys(wid, key)
    check(wait_until(lambda: not alert_boxes(app)) is not None, "%s: %s closes the box" % (what, key))
    # The window under it gets the keyboard back, as a window manager gives it.
    xdotool("windowfocus", "--sync", main_wid)


def record_rows(tool):
    return names(tool.control("RecordPopup"), "menu item")


def check_tool(tool, sandbox, menus):
    """A builder tool's main window, its About box and a message box walked; the focus on the
    record popup when the window opens; the Record menu's shortcuts move the record and open
    the output folder; the focus back on Build after the box that Build showed."""
    program = tool.program
    idents = identifiers(tool.app)
    audit(tool.frame, "the %s window" % program, idents)
    press_keys(tool.wid, "Tab")
    wait_focus(tool.frame, "RecordEdit", "%s: the record popup had the focus when the window opened, so Tab" % program)
    check_menus_open_with_alt(tool.frame, tool.wid, menus)
    for name, key in (("Move Record Down", "<Primary>Down"), ("Open Output Folder", "<Primary>o")):
        item = menu_item(tool.frame, name)
        check(item is not None and shortcut(item) == key,
              "%s: the menu item %r says its shortcut %s (got %r)" % (program, name, key, item and shortcut(item)))

    first, second = record_rows(tool)[:2]
    press_keys(tool.wid, "ctrl+Down")
    check(wait_until(lambda: record_rows(tool)[:2] == [second, first]) is not None, "%s: Ctrl+Down moves the record down" % program)
    press_keys(tool.wid, "ctrl+Up")
    check(wait_until(lambda: record_rows(tool)[:2] == [first, second]) is not None, "%s: Ctrl+Up moves it back up" % program)
    out = sandbox.folder("out")
    tool.set_text("OutputFolderEdit", out)
    press_keys(tool.wid, "ctrl+o")
    check(sandbox.opened(1) == [out], "%s: Ctrl+O opens the output folder" % program)

    press_keys(tool.wid, "alt+f")  # opens File with its first item, About, selected
    about_item = menu_item(tool.frame, "About %s..." % program)
    check(wait_until(lambda: about_item.getState().contains(pyatspi.STATE_SELECTED)) is not None,
          "%s: Alt+F selects About" % program)
    xdotool("key", "Return")
    about = wait_until(lambda: find(tool.app, role="dialog", name="About " + program, showing=True, timeout=1))
    check(about is not None, "%s: the About box opens from the keyboard" % program)
    audit(about, "%s's About box" % program, idents | identifiers(about))
    # OK is the About box's only way out: Escape presses it.
    check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "%s's About box" % program, "OK", "Escape")

    tool.control("BuildBtn").queryComponent().grabFocus()
    wait_focus(tool.frame, "BuildBtn", "%s: Build given the focus" % program)
    press_keys(tool.wid, "Return")
    box = wait_until(lambda: alert_boxes(tool.app) or None)
    check(box is not None, "%s: Build with empty fields says what is missing" % program)
    audit(box[0], "%s's message box" % program, idents | identifiers(box[0]))
    check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "%s's message box" % program, "OK")
    wait_focus(tool.frame, "BuildBtn", "%s: after the box" % program)
