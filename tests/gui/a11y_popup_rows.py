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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from a11y_find_role import descendants, find_window  # noqa: E402


def find(title, ident):
    window = find_window(title)
    for node in descendants(window):
        if node.accessibleId == ident:
            return node
    return None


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
    for item in descendants(node):
        if item.getRoleName() == "menu item":
            print(item.name)


def main():
    title, idents = sys.argv[1], sys.argv[2:]
    for ident in idents:
        deadline = time.time() + 15
        node = find(title, ident)
        while node is None and time.time() < deadline:
            time.sleep(0.2)
            node = find(title, ident)
        if node is None:
            return 1
        if len(idents) > 1:
            print("= " + ident)
        show(node)
    return 0


if __name__ == "__main__":
    sys.exit(main())
