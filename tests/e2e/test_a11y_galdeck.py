"""Galdeck as a screen reader meets it: its window, About box, message and help boxes named and
free of internal names; every action reached by the keyboard (the Record menu's shortcuts, F1
and "Help on This Field" for the field that has the focus, Alt and each menu's letter); the
focus back on the field after its help, and on Build after "Build Completed"."""
import os

import pyatspi
from a11y_e2e import audit, check_box_answers_return, check_tool, identifiers, menu_item, shortcut, wait_focus
from suite_e2e import check, find_all, press_keys, wait_until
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
    # A box with one button answers Escape with it.
    check_box_answers_return(tool.app, tool.proc.pid, tool.wid, "the help box", "OK", "Escape")
    wait_focus(tool.frame, "ExecutableEdit", "after the help")


def related(node, kind):
    return [t for r in node.getRelationSet() if r.getRelationType() == kind
            for t in (r.getTarget(i) for i in range(r.getNTargets()))]


def check_category_named_by_its_label(tool):
    """The editable combo box's entry, which takes the focus, is named by the label "Category:"
    (never by the choice) and related to it both ways; the box around it is not named again (a
    screen reader arriving at the entry would say the name twice) nor labelled (a screen reader
    names a box labelled by its entry after the entry's text, the choice)."""
    set_category(tool, "Utility")
    combo = tool.control("CategoryEdit").parent
    entry = tool.control("CategoryEdit")
    check(combo.getRoleName() == "combo box", "the category field is the entry of a combo box")
    check(entry.name == "Category:", "the entry is named by its label (got %r)" % entry.name)
    labels = related(entry, pyatspi.RELATION_LABELLED_BY)
    check([t.name for t in labels] == ["Category:"], "the entry is labelled by \"Category:\" (got %r)"
          % [t.name for t in labels])
    check(any(t == entry for t in related(labels[0], pyatspi.RELATION_LABEL_FOR)), "the label says it names the entry")
    check(combo.name == "", "the combo box has no name of its own (got %r)" % combo.name)
    check(related(combo, pyatspi.RELATION_LABELLED_BY) == [], "the combo box has no label")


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
        check_category_named_by_its_label(tool)
        check_build_keeps_focus(tool, sandbox)


if __name__ == "__main__":
    main()
