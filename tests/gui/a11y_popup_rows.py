#!/usr/bin/python3
"""Prints what the accessibility tree shows of a control: its role, its name, "labelled by"
and the name of each label that names it, "label for" and the accessible id of each control
it names, and the names of the menu items below it, one a line.

Usage: a11y_popup_rows.py <window title> <control's accessible id>...; with more than one id,
each control's lines follow a line "= <id>". Exit code 1 when a control is not found within
15 seconds."""
import os
import sys
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "kit"), os.path.join(HERE, "..", "support")]
from a11y_find_role import CONTROL_DEPTH, find_in, find_window  # noqa: E402
from a11y_tree import look  # noqa: E402


def find(title, ident):
    return find_in(find_window(title), lambda node: node.accessibleId == ident)


def show(node):
    print(node.getRoleName())
    print(node.name)
    for relation in node.getRelationSet():
        kind = relation.getRelationType()
        for i in range(relation.getNTargets()):
            if kind == pyatspi.RELATION_LABELLED_BY:
                print("labelled by " + relation.getTarget(i).name)
            elif kind == pyatspi.RELATION_LABEL_FOR:
                print("label for " + relation.getTarget(i).accessibleId)
    for name in look(node, lambda item: item.name if item.getRoleName() == "menu item" else None,
                     last=CONTROL_DEPTH):
        print(name)


def main():
    title, idents = sys.argv[1], sys.argv[2:]
    for ident in idents:
        deadline = time.time() + 15
        node = find(title, ident)
        while node is None and time.time() < deadline:
            time.sleep(0.2)
            node = find(title, ident)
        if node is None:
            print("a11y_popup_rows: no control %r in a window titled %r within 15 s" % (ident, title),
                  file=sys.stderr)
            return 1
        if len(idents) > 1:
            print("= " + ident)
        show(node)
    return 0


if __name__ == "__main__":
    sys.exit(main())
