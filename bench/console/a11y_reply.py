#!/usr/bin/env python3
"""Ferrowind read by an accessibility client (as a screen reader reads it) after Read of a
reply of 64 KiB: one word of 64 KiB (the toolkit's costliest shape to lay out), 64 KiB of
words, and one word of 64 KiB + 1 byte (shown in part), against a reply of 100 bytes, taken in
turns, the order turning every round.

- press: from the Read button's action until the client reads the whole reply in the field
  and has the place of its last character (the reply laid out);
- query: the text of the field whole, the line at its start and the places of its first and
  last characters, as a screen reader asks them (three per round; median and range of all).

Run under Xvfb and a D-Bus session, with the console staged (as root it gets a /var/ticket of
its own in a private mount namespace; otherwise /var/ticket must exist):
  xvfb-run -a dbus-run-session -- /usr/bin/python3 bench/console/a11y_reply.py [rounds]"""
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../tests/e2e"))
os.environ.setdefault("SUITE_STAGE", os.path.join(HERE, "../../build/stage"))

import pyatspi  # noqa: E402
from suite_e2e import ProgramWindow, staged, text_of, wait_until  # noqa: E402

TICKET = "/var/ticket"
CONTROL = os.path.join(TICKET, "Control.data")
SHOWN = 64 * 1024
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
PRIVATE = "BENCH_CONSOLE_PRIVATE_TICKET"


def in_private_ticket_folder():
    if os.geteuid() != 0 or os.environ.get(PRIVATE):
        return
    os.makedirs(TICKET, exist_ok=True)
    script = "mount -t tmpfs -o mode=1777 console-bench %s && exec %s %s" % (TICKET, sys.executable,
                                                                             " ".join(map(repr, sys.argv)))
    sys.exit(subprocess.call(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                             env=dict(os.environ, **{PRIVATE: "1"})))


def note(total):
    return "\n[Shown in part: the first %d of %d bytes. Select All and Copy copy the whole text.]" % (SHOWN, total)


SIDES = [  # (name, reply, what the field shows)
    ("100 bytes", "x" * 100, "x" * 100),
    ("64 KiB, one word", "w" * SHOWN, "w" * SHOWN),
    ("64 KiB of words", ("lorem ipsum dolor sit amet " * 2500)[:SHOWN], ("lorem ipsum dolor sit amet " * 2500)[:SHOWN]),
    ("64 KiB + 1, one word", "w" * (SHOWN + 1), "w" * SHOWN + note(SHOWN + 1)),
]


TIMEOUTS = []


def query(field):
    """One screen reader's look at the field; returns the seconds it took (a call that the
    bridge gives up on after its own 25 s counts with the time it took, and is counted)."""
    start = time.perf_counter()
    try:
        text = field.queryText()
        text.getText(0, text.characterCount)
        text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
        text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        text.getCharacterExtents(max(0, text.characterCount - 1), pyatspi.DESKTOP_COORDS)
    except Exception:  # the bridge's timeout
        TIMEOUTS.append(1)
    return time.perf_counter() - start


def read_once(console, field, reply, shown):
    with open(CONTROL, "wb") as f:
        f.write(b"RESPONSE:" + reply.encode())
    start = time.perf_counter()
    console.press("ResponseBtn")
    if wait_until(lambda: text_of(field) == shown, 120, step=0.01) is None:
        raise SystemExit("the field never showed the reply")
    query(field)
    press = time.perf_counter() - start
    return press, [query(field) for _ in range(3)]


def main():
    in_private_ticket_folder()
    console = ProgramWindow("Ferrowind", staged("Ferrowind"))
    field = console.control("ResponseMessageEdit")
    results = {name: ([], []) for name, _, _ in SIDES}
    try:
        for round_ in range(ROUNDS):
            for i in range(len(SIDES)):
                name, reply, shown = SIDES[(i + round_) % len(SIDES)]
                press, look = read_once(console, field, reply, shown)
                results[name][0].append(press)
                results[name][1].extend(look)
                console.press("ClearResponseBtn")
                wait_until(lambda: text_of(field) == "", 60, step=0.01)
    finally:
        console.kill()
    print("an accessibility client on the console's response field, %d rounds" % ROUNDS)
    for name, (presses, looks) in results.items():
        print("%-22s press %.3f s (%.3f-%.3f), query %.4f s (%.4f-%.4f)" % (
            name, statistics.median(presses), min(presses), max(presses),
            statistics.median(looks), min(looks), max(looks)))
    if TIMEOUTS:
        print("%d queries timed out" % len(TIMEOUTS))


if __name__ == "__main__":
    main()
