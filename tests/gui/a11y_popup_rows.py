#!/usr/bin/python3
"""Prints what the accessibility tree shows of a control: its role, its name, "labelled by"
and the name of each label that names it, and the names of the menu items below it, one a
line.

Usage: a11y_popup_rows.py <window title> <control's accessible id>; exit code 1 when the
control is not found within 15 seconds."""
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


def main():
    title, ident = sys.argv[1], sys.argv[2]
    deadline = time.time() + 15
    while time.time() < deadline:
        node = find(title, ident)
        if node is not None:
            print(node.getRoleName())
            print(node.name)
            for relation in node.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    for i in range(relation.getNTargets()):
                        print("labelled by " + relation.getTarget(i).name)
            for item in descendants(node):
                if item.getRoleName() == "menu item":
                    print(item.name)
            return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
