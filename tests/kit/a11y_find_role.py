#!/usr/bin/python3
"""Waits for a window with the given title in the accessibility tree and tells whether it
comes to hold a control of the given role (for example "password text").

Usage: a11y_find_role.py <window title> <role name>; exit code 0 when found, 1 when not.
"""
import sys
import time

import pyatspi


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def find_window(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    return None


def main():
    title, role = sys.argv[1], sys.argv[2]
    # A window can appear in the tree before its controls do: keep looking until the deadline.
    deadline = time.time() + 15
    seen = False
    while time.time() < deadline:
        window = find_window(title)
        if window is not None:
            seen = True
            if any(n.getRoleName() == role for n in descendants(window)):
                sys.exit(0)
        time.sleep(0.2)
    sys.exit(1 if seen else 2)


if __name__ == "__main__":
    main()
