"""Galdeck as a screen reader meets it: its window, About box, message and help boxes named and
free of internal names; every action reached by the keyboard (the Record menu's shortcuts, F1
and "Help on This Field" for the field that has the focus, Alt and each menu's letter); the
focus back on the field after its help, and on Build after "Build Completed"."""
import os

from a11y_e2e import audit, check_box_answers_return, check_tool, identifiers, menu_item, shortcut, wait_focus
from suite_e2e import check, press_keys, wait_until
from test_galdeck import make_project, set_category
from tools_e2e import tool_test


def check_field_help(tool):
    item = menu_item(tool.frame, "Help on This Field")
    check(item is not None and shortcut(item) == "F1", "the Help menu's item says its shortcut F1")
    tool.control("ExecutableEdit").queryComponent().grabFocus()
    wait_focus(tool.frame, "ExecutableEdit", "the executable field given the focus")
    press_keys(tool.wid, "F1")
    boxes = wait_until(lambda: tool.message_boxes() or None)
    check(boxes is not None and "executable" in boxes[0][0].lower(),
          "F1 shows the executable field's help (got %r)" % (boxes and boxes[0][0]))
    audit(boxes[0][2], "the help box", identifiers(tool.app))
    check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "the help box", "OK")
    wait_focus(tool.frame, "ExecutableEdit", "after the help")


def check_build_keeps_focus(tool, sandbox):
    for name, value in make_project(sandbox).items():
        tool.set_text(name, value)
    set_category(tool, "Utility")
    tool.control("BuildBtn").queryComponent().grabFocus()
    wait_focus(tool.frame, "BuildBtn", "Build given the focus")
    press_keys(tool.wid, "Return")
    check(wait_until(lambda: [b for b in tool.message_boxes() if b[0] == "Build Completed"] or None) is not None,
          "the build completes")
    check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "Build Completed", "OK")
    wait_focus(tool.frame, "BuildBtn", "after the build")


def main():
    with tool_test("Galdeck") as sandbox:
        sandbox.extra_env["APPIMAGETOOL_LOG"] = os.path.join(sandbox.root, "appimagetool.log")
        tool = sandbox.start()
        check_tool(tool, sandbox, [("f", "File"), ("e", "Edit"), ("r", "Record"), ("h", "Help")])
        check_field_help(tool)
        check_build_keeps_focus(tool, sandbox)


if __name__ == "__main__":
    main()
