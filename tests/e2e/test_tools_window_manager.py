"""Both builder tools under a window manager (openbox): the frame hints of the main windows
and of the About box and the actions openbox then allows; every control's place and size
against the windows' design tables; the About box's role, its place
above its window and its dismissal with Return; a message box found by the role "alert"
and kept above its window."""
import subprocess

from Xlib import display

from suite_e2e import check, extents, find, press_keys, wait_until, xdotool
from tools_e2e import mouse_click, tool_test

# Each control's place and size in the window's content area, as the windows' design tables
# give them: name left top width height.
SARNFOLD_CONTROLS = """
StaticText10 20 21 107 20; RecordPopup 139 23 281 20; Label01 20 53 107 20; Label02 20 85 107 20
Label03 20 118 107 20; RecordEdit 432 23 190 22; DefaultCheckBox 695 21 73 20; SourceFolderEdit 139 52 544 22
ApplicationEdit 139 84 544 22; OutputFolderEdit 139 117 544 22; BuildBtn 695 597 73 20; SelectSourceBtn 695 53 73 20
SelectAppBtn 695 85 73 20; SelectSourceBtn1 695 118 73 20; DatabaseBtn 152 597 120 20; SaveDatabaseBtn 20 597 120 20
DownRecordBtn 661 23 22 22; UpRecordBtn 634 23 22 22; ClearRecordBtn 284 597 120 20; GotoBuild 769 597 16 20
VideosBtn 416 597 73 20"""
GALDECK_CONTROLS = """
StaticText10 20 21 120 20; RecordPopup 152 23 268 20; Label01 20 53 120 20; Label02 20 85 120 20
Label03 20 184 120 20; RecordEdit 432 23 190 22; DefaultCheckBox 695 21 73 20; SourceFolderEdit 152 52 531 22
ExecutableEdit 152 84 531 22; OutputFolderEdit 152 183 531 22; BuildBtn 695 283 73 20; SelectSourceBtn 695 53 73 20
SelectExecutableBtn 695 85 73 20; SelectSourceBtn1 695 184 73 20; DatabaseBtn 152 282 120 20
SaveDatabaseBtn 20 282 120 20; DownRecordBtn 661 23 22 22; UpRecordBtn 634 23 22 22; ClearRecordBtn 284 282 120 20
Label04 20 250 120 20; AppImageToolEdit 152 249 531 22; SelectAppImageToolBtn 695 250 73 20
Label05 20 118 129 20; ApplicationNameEdit 152 117 268 22; Label06 432 119 72 20; Label07 20 151 120 20
ApplicationIconEdit 152 150 531 22; SelectApplicationIconBtn 695 151 73 20; Label08 20 217 120 20
AppImageNameEdit 152 216 184 22; CategoryEdit 516 117 167 22; SourceHelp 770 53 11 20; ExecutableHelp 770 85 11 20
ApplicatonNameHelp 419 118 11 20; CategoryHelp 695 118 11 20; IconHelp 770 151 11 20
OutputFolderHelp 770 184 11 20; AppImageNameHelp 339 218 11 20; AppImageToolHelp 770 250 11 20
Label09 372 216 89 20; AppDirFolderRadio 463 216 120 20; AppImageRadio 588 216 105 20
FullBuildRadio 694 216 87 20; GotoBuild 770 283 16 20; VideosBtn 416 283 73 20; CodeSignCheckBox 572 283 96 20
CodeSignHelp 672 283 11 20"""
ABOUT_CONTROLS = "OKBtn 242 291 69 20; FeedbackBtn 14 291 80 20; URLStatic 14 255 297 21"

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


def check_controls(root, table, what):
    """Every control's extents on screen against its design (1 pixel either way)."""
    fx, fy, _, _ = extents(find(root, ident="content"))
    wrong = []
    for row in table.replace("\n", ";").split(";"):
        if not row.strip():
            continue
        name, *design = row.split()
        node = find(root, ident=name)
        x, y, w, h = extents(node) if node else (0, 0, 0, 0)
        got = (x - fx, y - fy, w, h)
        if node is None or any(abs(g - int(d)) > 1 for g, d in zip(got, design)):
            wrong.append("%s at %r, designed %r" % (name, got, design))
    check(not wrong, "%s: every control at its designed place and size %s" % (what, wrong or ""))


def check_main_window(wm, tool, name, controls):
    check_frame(wm, tool.wid, name + "'s window", True, "_NET_WM_WINDOW_TYPE_NORMAL")
    check_controls(tool.frame, controls, name)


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
    check_controls(box, ABOUT_CONTROLS, "the About box")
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
    _, _, width, height = extents(find(alert, ident="content"))
    lx, ly, lw, lh = extents(find(alert, ident="MessageText"))
    ok = extents(find(alert, ident="Btn3"))
    check(width <= 572 and height < 243 and ok[1] > ly + lh - 1,
          "the box is sized to its three lines, OK under them (box %dx%d, label %dx%d)" % (width, height, lw, lh))
    tool.expect_message("Source Folder\n\nSelect a folder containing the main executable plus all supporting "
                        "files and folders.")


def main():
    wm = WindowManager()
    try:
        with tool_test("Sarnfold") as sandbox:
            tool = sandbox.start()
            check_main_window(wm, tool, "Sarnfold", SARNFOLD_CONTROLS)
            check_about_box(wm, tool, "Sarnfold")
        with tool_test("Galdeck") as sandbox:
            tool = sandbox.start()
            check_main_window(wm, tool, "Galdeck", GALDECK_CONTROLS)
            check_about_box(wm, tool, "Galdeck")
            check_message_box(wm, tool)
    finally:
        wm.stop()


if __name__ == "__main__":
    main()
