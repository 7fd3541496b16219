#!/usr/bin/python3
"""Waits for a window with the given title in the accessibility tree and tells whether it
comes to hold a control of the given role (for example "password text").

Usage: a11y_find_role.py <window title> <role name>; exit code 0 when found, 1 when the window
holds no such control within 15 seconds, 2 when no window of that title appeared."""
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from a11y_tree import look, where  # noqa: E402

# How far below a window its controls are looked for.
CONTROL_DEPTH = 12


def find_window(title):
    """A window of that title of any application on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    return next(look(desktop, where(lambda node: node.name == title), first=2, last=2), None)


def find_in(window, test):
    """The first node of the window (itself included) that passes the test, or None."""
    return next(look(window, where(test), last=CONTROL_DEPTH), None)


def main():
    title, role = sys.argv[1], sys.argv[2]
    # A window can appear in the tree before its controls do: keep looking until the deadline.
    deadline = time.time() + 15
    seen = False
    while time.time() < deadline:
        window = find_window(title)
        if window is not None:
            seen = True
            if find_in(window, lambda node: node.getRoleName() == role) is not None:
                sys.exit(0)
        time.sleep(0.2)
    print("a11y_find_role: %s within 15 s" % ("no %s in the window titled %r" % (role, title) if seen
                                              else "no window titled %r" % title), file=sys.stderr)
    sys.exit(1 if seen else 2)


if __name__ == "__main__":
    main()
