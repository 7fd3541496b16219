"""A small toolkit program whose accessibility tree keeps changing, for the tests of the test
helpers' looks through the tree. It registers as <name> and shows a window titled <name>
holding a label whose accessible id is "Steady". Every <period> ms (0: never) it shows another
window titled "<name> passing" with a few labels and destroys the oldest such window beyond
four, so windows and their nodes go at every moment. After <lifetime> ms (0: never) it ends at
once, as a killed program does, without taking its windows down first.

Usage: python3 a11y_passing_app.py <name> <period ms> <lifetime ms>"""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

KEPT = 4  # passing windows shown at once
LABELS = 5  # labels in each passing window


def show_window(title, texts):
    window = Gtk.Window(title=title)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    for text in texts:
        label = Gtk.Label(label=text)
        label.get_accessible().set_accessible_id(text)
        box.add(label)
    window.add(box)
    window.show_all()
    return window


def main():
    name, period, lifetime = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    GLib.set_prgname(name)
    Gtk.init()
    show_window(name, ["Steady"])
    passing = []

    def pass_one():
        passing.append(show_window(name + " passing", ["Passing %d" % i for i in range(LABELS)]))
        if len(passing) > KEPT:
            passing.pop(0).destroy()
        return GLib.SOURCE_CONTINUE

    if period:
        GLib.timeout_add(period, pass_one)
    if lifetime:
        GLib.timeout_add(lifetime, lambda: os._exit(0))
    Gtk.main()


if __name__ == "__main__":
    main()
