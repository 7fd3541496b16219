"""A popup cell of 20,000 choices against one of 1,000, in the grid's demonstration program
under a display: the time from the press on the cell to its editor being up, and from the
space key to the popup's menu being on screen, taken in turns. Run under xvfb-run with the
programs staged: /usr/bin/python3 bench/grid/popup_open.py [rounds]."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from suite_e2e import staged, start, wait_exit, wait_until, window_id, window_origin, xdotool  # noqa: E402


def mapped_windows():
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, timeout=20).stdout
    return {line.split()[0] for line in out.splitlines() if line.strip().startswith("0x")}


def open_popup(choices):
    state = os.path.join(tempfile.mkdtemp(prefix="grid-popup-"), "state.txt")
    proc = start(staged("GridDemo"), env={"GRID_DEMO_STATE": state, "GRID_DEMO_POPUP_CHOICES": str(choices)},
                 a11y=False)

    def read():
        return open(state, encoding="utf-8").read() if os.path.exists(state) else ""

    wid = window_id("Grid Host", pid=proc.pid)
    wait_until(lambda: "event Ready" in read())
    x, y = window_origin(wid)
    xdotool("mousemove", str(x + 10 + 240), str(y + 10 + 50))
    began = time.perf_counter()
    xdotool("click", "1")
    wait_until(lambda: "selected=3,2" in read(), timeout=600)
    editor = time.perf_counter() - began
    before = mapped_windows()
    began = time.perf_counter()
    xdotool("key", "space")
    wait_until(lambda: len(mapped_windows() - before) > 0, timeout=600, step=0.02)
    menu = time.perf_counter() - began
    proc.terminate()
    wait_exit(proc, 10)
    return editor, menu


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    times = {20000: [], 1000: []}
    for _ in range(rounds):
        for choices in (20000, 1000):
            times[choices].append(open_popup(choices))
    for choices, pairs in times.items():
        editor = [e for e, _ in pairs]
        menu = [m for _, m in pairs]
        print("popup  %d choices: editor up %.2f s (%.2f-%.2f), menu on screen %.2f s (%.2f-%.2f), %d rounds"
              % (choices, statistics.median(editor), min(editor), max(editor), statistics.median(menu),
                 min(menu), max(menu), rounds))


if __name__ == "__main__":
    main()
