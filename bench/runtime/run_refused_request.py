#!/usr/bin/env python3
"""TernvaleRT beside a clipboard text shaped as a request but too large to be one (run under Xvfb;
re-runs itself under xvfb-run when no display is set).

A command-line request "ECHO;hello", from exec to the runtime's end, beside xclip holding 100 MB
that begin "REQUEST:ECHO;", against the same run beside 1 MB that begin so (a request the scan
after the reply answers on the clipboard) and beside 1 MB of plain text (no request), taken in
turns. Target: the 100 MB run within 1.3x of the 1 MB request's, paired. After each 100 MB run
xclip must still serve the whole text (`xclip -o` reads it whole, once the drain child the
runtime left has ended). BENCH_RUNS sets the number of turns (11); BENCH_RUNTIME_STAGE names another
staged TernvaleRT folder, to measure an earlier build."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_clipboard import ClipboardTextOwner, adopt_orphans, command_line_run, drain_child, spread  # noqa: E402
from run_runtime import Copy, prepare  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "11"))
ENVELOPE = b"REQUEST:ECHO;"
BIG = 100 * 1000 * 1000
SMALL = 1000 * 1000


def beside(copy, text, served_after):
    """Seconds from exec to the runtime's end beside the text; when served_after, checks that xclip
    still serves the text whole once the runtime's drain child (if any) has ended."""
    with ClipboardTextOwner(text):
        elapsed = command_line_run(copy)[0]
        pid = drain_child(copy)
        if pid:
            os.waitpid(pid, 0)
        if served_after:
            got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                 timeout=120).stdout
            if got != text:
                raise SystemExit("xclip serves %d bytes of its %d after the run" % (len(got), len(text)))
        return elapsed


def main():
    prepare()
    adopt_orphans()
    copy = Copy(os.environ.get("BENCH_RUNTIME_STAGE"))
    try:
        big = ENVELOPE + b"a" * (BIG - len(ENVELOPE))
        small = ENVELOPE + b"a" * (SMALL - len(ENVELOPE))
        plain = b"a" * SMALL
        beside(copy, small, False)  # warm the file cache
        refused, request, text = [], [], []
        for _ in range(RUNS):
            refused.append(beside(copy, big, True))
            request.append(beside(copy, small, False))
            text.append(beside(copy, plain, True))
        to_request = [r / s for r, s in zip(refused, request)]
        to_text = [r / t for r, t in zip(refused, text)]
        print("command line ECHO;hello, exec to end, beside: 100 MB beginning REQUEST:ECHO; %s, 1 MB beginning so %s, "
              "1 MB of plain text %s" % (spread([s * 1000 for s in refused], "ms", 0),
                                         spread([s * 1000 for s in request], "ms", 0),
                                         spread([s * 1000 for s in text], "ms", 0)))
        print("paired ratio 100 MB / 1 MB request %s (target <= 1.3); 100 MB / 1 MB of text %s; xclip served the "
              "100 MB whole after every run" % (spread(to_request, "", 2), spread(to_text, "", 2)))
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
