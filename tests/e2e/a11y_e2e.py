"""What a screen reader meets in a program's windows, walked through the accessibility tree:
every control a user can act on has a name, no name or description holds a control's internal
identifier (its accessible id), menus open with Alt and their letter, and the keyboard focus
is where the user left it."""
import re

import pyatspi

from suite_e2e import PATIENCE, check, find, find_all, press_keys, walk, wait_until, xdotool

# Roles of the controls a user acts on; labels, panels and fillers only show.
ACTING = {"push button", "toggle button", "check box", "radio button", "text", "password text", "combo box",
          "menu", "menu item", "check menu item", "radio menu item", "scroll bar", "slider", "spin button",
          "drawing area", "canvas", "table", "page tab"}


def identifiers(root):
    """The accessible ids under the root: the controls' internal names."""
    return {n.accessibleId for n in walk(root) if n.accessibleId}


def audit(window, what, idents):
    """Checks the window's tree: each control of ours (one with an id) and each menu a user can
    act on has a name, and no name or description holds an internal name as a word."""
    words = re.compile(r"\b(?:%s)\b" % "|".join(re.escape(i) for i in sorted(idents) if i != "content"))
    unnamed, leaked = [], []
    for node in walk(window):
        role = node.getRoleName()
        ours = bool(node.accessibleId) or role in ("menu", "menu item")
        if ours and role in ACTING and not node.name.strip():
            unnamed.append("%s %s" % (role, node.accessibleId))
        for text in (node.name, node.description):
            if text and words.search(text):
                leaked.append("%s %r: %r" % (role, node.accessibleId, text))
    check(not unnamed, "%s: every control a user can act on has a name (without: %r)" % (what, unnamed))
    check(not leaked, "%s: no name or description holds an internal name (%r)" % (what, leaked))


def focused(root):
    """The accessible id of the focused control under the root, or None."""
    for node in walk(root):
        if node.accessibleId and node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.accessibleId
    return None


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
    return next((n for n in find_all(frame, "menu item") if n.name == name), None)


def shortcut(item):
    """The accelerator a screen reader says with the menu item ("<Primary>o", "F1")."""
    action = item.queryAction()
    bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
    return bindings[0].split(";")[-1] if bindings else ""


def alert_boxes(app):
    """The message boxes on screen."""
    return [n for n in walk(app) if n.getRoleName() in ("alert", "dialog")
            and n.getState().contains(pyatspi.STATE_SHOWING)]


def box_window(pid, main_wid):
    """The X window of the program's box: its shown window other than the main one."""
    def look():
        shown = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", ".*").stdout.split()
        others = [w for w in shown if w != main_wid]
        return others[-1] if others else None
    return wait_until(look, PATIENCE / 4)


def check_box_answers_return(app, pid, main_wid, what, button):
    """A box is on screen with the focus on its default button: Return presses it and closes
    the box."""
    boxes = wait_until(lambda: alert_boxes(app) or None)
    check(boxes is not None and len(boxes) == 1, "%s: one box appears" % what)
    box = boxes[0]
    # The box gets the keyboard, as a window manager gives it to a window that opens.
    wid = box_window(pid, main_wid)
    check(wid is not None, "%s: the box is on screen" % what)
    xdotool("windowfocus", "--sync", wid)
    focus = wait_until(lambda: next((n for n in find_all(box, "push button")
                                     if n.getState().contains(pyatspi.STATE_FOCUSED)), None), PATIENCE / 4)
    check(focus is not None and focus.name == button,
          "%s: the focus is on %r (got %r)" % (what, button, focus and focus.name))
    check(focus.getState().contains(pyatspi.STATE_IS_DEFAULT), "%s: the focused button is the default" % what)
    press_keys(wid, "Return")
    check(wait_until(lambda: not alert_boxes(app)) is not None, "%s: Return closes the box" % what)
    # The window under it gets the keyboard back, as a window manager gives it.
    xdotool("windowfocus", "--sync", main_wid)
