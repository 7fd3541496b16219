"""The test helpers' looks through the accessibility tree while applications end and windows and
their nodes go at every moment, as on a bus that tests share: a look passes over what has gone
and goes on (it never stops on the library's error), finds what is there, and a window that
never appears is said to be missing, in the helper's words, once the helper's time is up. A
window held while it goes is read as holding nothing.

A11Y_LOOK_SECONDS sets how long the looks go on among ending applications (8 s by default)."""
import os
import random
import subprocess
import sys
import time

import pyatspi

from suite_e2e import PATIENCE, check, fail, find_all, find_app, look, wait_until, where

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "kit"))
from a11y_find_role import find_window  # noqa: E402

APP = os.path.join(HERE, "..", "support", "a11y_passing_app.py")
FIND_ROLE = os.path.join(HERE, "..", "kit", "a11y_find_role.py")
POPUP_ROWS = os.path.join(HERE, "..", "gui", "a11y_popup_rows.py")
SECONDS = float(os.environ.get("A11Y_LOOK_SECONDS", "8"))
ENDING = 3  # short-lived applications running at any moment
PERIOD = 10  # ms between a window shown and one destroyed in the applications whose windows pass


def start_app(name, period=0, lifetime=0):
    env = dict(os.environ, NO_AT_BRIDGE="0", GTK_A11Y="atspi")
    return subprocess.Popen([sys.executable, APP, name, str(period), str(lifetime)], env=env)


def start_helper(script, *args):
    return subprocess.Popen([sys.executable, script, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)


def within(limit, look_once):
    """What look_once() gives once it gives something, asked again until the limit; an error it
    raises ends the test (wait_until would hide it)."""
    end = time.time() + limit
    while True:
        value = look_once()
        if value or time.time() > end:
            return value
        time.sleep(0.05)


class EndingApps:
    """Applications that each end by themselves within 1.5 s of their start, replaced as they end."""

    def __init__(self):
        self.running, self.started = [], 0

    def keep_up(self):
        self.running = [p for p in self.running if p.poll() is None]
        while len(self.running) < ENDING:
            self.started += 1
            self.running.append(start_app("Ending %d" % self.started, lifetime=random.randint(300, 1500)))

    def ended(self):
        return self.started - sum(p.poll() is None for p in self.running)

    def stop(self):
        for p in self.running:
            p.kill()
            p.wait()


def check_held_window_goes():
    window = within(PATIENCE, lambda: find_window("Passing passing"))
    check(window is not None, "a passing window to hold is in the tree")
    # It is destroyed within a few periods; windows of its title keep coming, so it is known
    # gone once no window of its app is the one held.
    app = window.parent
    check(wait_until(lambda: window not in list(look(app, first=1, last=1)) or None) is not None,
          "the window held goes")
    check(find_all(window, "label") == [], "a look through the window held after it went finds nothing")


def check_looks_while_others_go(ending):
    """Rounds of looks over SECONDS while windows pass and applications end: each look for the
    steady window finds it, a look for a window that never appears finds nothing, and a look
    through every node of the desktop goes to its end."""
    desktop = pyatspi.Registry.getDesktop(0)
    rounds, end = 0, time.time() + SECONDS
    while time.time() < end:
        ending.keep_up()
        if within(PATIENCE, lambda: find_window("Stays")) is None:
            fail("the window titled Stays is found in round %d" % rounds)
        if find_window("Nowhere") is not None:
            fail("no window titled Nowhere is found in round %d" % rounds)
        if not within(PATIENCE, lambda: find_all(desktop, "label")):
            fail("the labels of the desktop are read in round %d" % rounds)
        if within(PATIENCE, lambda: next(look(desktop, where(lambda n: n.accessibleId == "Steady")), None)) is None:
            fail("the label Steady is found in round %d" % rounds)
        rounds += 1
    check(rounds > 0, "%d rounds of looks while windows passed and %d applications ended" % (rounds, ending.ended()))


def main():
    # Windows of "Passing" come and go before the steady window of "Stays" in the tree.
    passing = start_app("Passing", period=PERIOD)
    stays = start_app("Stays")
    ending = EndingApps()
    try:
        check(find_app("Passing") is not None and find_app("Stays") is not None, "both applications are in the tree")
        check_held_window_goes()
        ending.keep_up()
        # The helper scripts of the in-process tests, looking while the others go.
        missing = start_helper(FIND_ROLE, "Nowhere", "label")
        passing_label = start_helper(FIND_ROLE, "Passing passing", "label")
        rows = start_helper(POPUP_ROWS, "Stays", "Steady")
        check_looks_while_others_go(ending)
        while missing.poll() is None:
            ending.keep_up()
            time.sleep(0.1)
        # A window that lives 10 ms may go before any look reads it on a busy machine: the helper
        # either finds its label or says, in its own words, that it found none; it never dies.
        out, err = passing_label.communicate(timeout=PATIENCE)
        said = {1: "a11y_find_role: no label in the window titled 'Passing passing' within 15 s",
                2: "a11y_find_role: no window titled 'Passing passing' within 15 s"}
        check(passing_label.returncode == 0 or said.get(passing_label.returncode) == err.strip(),
              "a11y_find_role looks through the passing windows to its end (got %s, %r)"
              % (passing_label.returncode, err.strip()))
        out, err = rows.communicate(timeout=PATIENCE)
        check(rows.returncode == 0 and out == "label\nSteady\n",
              "a11y_popup_rows reads the label Steady (got %r, %r)" % (out, err.strip()))
        out, err = missing.communicate()
        check(missing.returncode == 2 and err.strip() == "a11y_find_role: no window titled 'Nowhere' within 15 s",
              "a11y_find_role says no window titled Nowhere appeared once its time was up (got %s, %r)"
              % (missing.returncode, err.strip()))
        print("%d applications ended during the looks" % ending.ended())
        print("PASS")
    finally:
        ending.stop()
        for proc in (passing, stays):
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    main()
