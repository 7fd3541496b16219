"""Both builder tools under a window manager (openbox): the frame hints of the main windows
and of the About box and the actions openbox then allows; the About box's role, its place
above its window and its dismissal with Return; a message box found by the role "alert"
and kept above its window."""
import subprocess

from Xlib import display

from suite_e2e import check, find, press_keys, wait_until, xdotool
from tools_e2e import mouse_click, tool_test

# The Motif hints: flags (functions and decorations given), functions, decorations.
MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC_MOVE, MWM_FUNC_CLOSE = 0x4, 0x20
MWM_DECOR_BORDER, MWM_DECOR_TITLE = 0x2, 0x8
# What a fixed window without those buttons never offers. openbox keeps closing, minimising
# and full screen on offer whatever a window's hints say (its own policy), so for those the
# hints are what is checked.
NEVER = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}


class WindowManager:
    """openbox on the test's display, for as long as the test runs."""

    def __init__(self):
        self.x = display.Display()
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        root = self.x.screen().root
        check(wait_until(lambda: root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), 0), 15)
              is not None, "openbox manages the display")

    def atom(self, name):
        return self.x.intern_atom(name)

    def window(self, wid):
        return self.x.create_resource_object("window", int(wid))

    def allowed_actions(self, wid):
        prop = self.window(wid).get_full_property(self.atom("_NET_WM_ALLOWED_ACTIONS"), 0)
        return {self.x.get_atom_name(a) for a in prop.value} if prop else set()

    def motif_hints(self, wid):
        prop = self.window(wid).get_full_property(self.atom("_MOTIF_WM_HINTS"), 0)
        return list(prop.value[:3]) if prop else None

    def window_type(self, wid):
        prop = self.window(wid).get_full_property(self.atom("_NET_WM_WINDOW_TYPE"), 0)
        return self.x.get_atom_name(prop.value[0]) if prop else None

    def transient_for(self, wid):
        prop = self.window(wid).get_full_property(self.atom("WM_TRANSIENT_FOR"), 0)
        return prop.value[0] if prop else None

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def other_window(title, pid, known):
    def look():
        ids = xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % title).stdout.split()
        fresh = [i for i in ids if i != known]
        return fresh[0] if fresh else None
    return wait_until(look, 15)


def check_frame(wm, wid, what, close, window_type):
    flags = MWM_FUNCTIONS | MWM_DECORATIONS
    functions = MWM_FUNC_MOVE | (MWM_FUNC_CLOSE if close else 0)
    hints = wm.motif_hints(wid)
    check(hints == [flags, functions, MWM_DECOR_BORDER | MWM_DECOR_TITLE],
          "%s asks for a title bar and %s, no other button (hints %r)"
          % (what, "a close button" if close else "no button", hints))
    check(wm.window_type(wid) == window_type, "%s is a %s window" % (what, window_type))
    actions = wm.allowed_actions(wid)
    check("_NET_WM_ACTION_MOVE" in actions and ("_NET_WM_ACTION_CLOSE" in actions or not close)
          and not actions & NEVER, "%s can be moved%s, not resized or maximised (got %s)"
          % (what, " and closed" if close else "", sorted(actions)))


def check_main_window(wm, tool, name):
    check_frame(wm, tool.wid, name + "'s window", True, "_NET_WM_WINDOW_TYPE_NORMAL")


def check_about_box(wm, tool, name):
    # With the pointer: an action started through the accessibility bus would hold the bus
    # for as long as the modal box is up.
    mouse_click(find(tool.frame, role="menu", name="File"))
    item = find(tool.app, role="menu item", name="About %s..." % name, showing=True)
    check(item is not None, "the File menu shows its About item")
    mouse_click(item)
    box = wait_until(lambda: find(tool.app, role="dialog", name="About %s" % name, timeout=1), 15)
    check(box is not None, "the About box is a dialog to assistive technology")
    wid = other_window("About %s" % name, tool.proc.pid, tool.wid)
    check(wid is not None, "the About box is on screen")
    check_frame(wm, wid, "the About box", False, "_NET_WM_WINDOW_TYPE_DIALOG")
    check(wm.transient_for(wid) == int(tool.wid), "the About box belongs to the main window")
    press_keys(wid, "Return")
    check(wait_until(lambda: find(tool.app, role="dialog", name="About %s" % name, timeout=0.5) is None, 10)
          is not None, "Return dismisses the About box")


def check_message_box(wm, tool):
    mouse_click(tool.control("SourceHelp"))
    alert = wait_until(lambda: find(tool.app, role="alert", timeout=1), 15)
    check(alert is not None, "the message box has the role alert")
    wid = other_window("Galdeck", tool.proc.pid, tool.wid)
    check(wid is not None and wm.transient_for(wid) == int(tool.wid), "the message box belongs to the main window")
    tool.expect_message("Source Folder\n\nSelect a folder containing the main executable plus all supporting "
                        "files and folders.")


def main():
    wm = WindowManager()
    try:
        with tool_test("Sarnfold") as sandbox:
            tool = sandbox.start()
            check_main_window(wm, tool, "Sarnfold")
            check_about_box(wm, tool, "Sarnfold")
        with tool_test("Galdeck") as sandbox:
            tool = sandbox.start()
            check_main_window(wm, tool, "Galdeck")
            check_about_box(wm, tool, "Galdeck")
            check_message_box(wm, tool)
    finally:
        wm.stop()


if __name__ == "__main__":
    main()
