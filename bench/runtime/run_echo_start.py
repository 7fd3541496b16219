#!/usr/bin/env python3
"""TernvaleRT's command-line start-up against a small C program (run under Xvfb; re-runs
itself under xvfb-run when no display is set).

"ECHO;x" on the command line, from exec to the reply file in place, against
bench/runtime/ref_echo_reply.c writing the same file the same way (a temporary file renamed
over the target), with a display and without one. The two are taken in turns, the order
swapping every pair, after a warm-up run of each. Prints each side's median with its range and
the median of the pairs' ratios with its range. Target: ratio <= 1.5.

The runtime goes on after the reply (it scans its carriers once more and ends): only the
reply's moment counts, each run is waited for to its end before the next starts."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_runtime import BUILD, Copy, FileWatch, env, prepare  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "41"))


def reply_ms(argv, folder, environment):
    """Milliseconds from the exec of argv to its reply file renamed into the folder."""
    reply = os.path.join(folder, "reply.txt")
    if os.path.exists(reply):
        os.remove(reply)
    watch = FileWatch(folder)
    start = time.perf_counter()
    proc = subprocess.Popen(argv + [reply, "ECHO;x"], env=environment, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    done = watch.wait("reply.txt")
    proc.wait()
    watch.close()
    with open(reply) as f:
        if f.read() != "x":
            raise SystemExit("wrong reply from %s" % argv[0])
    return (done - start) * 1000.0


def spread(values, digits):
    return "%.*f (%.*f-%.*f)" % (digits, statistics.median(values), digits, min(values), digits, max(values))


def paired(copy, reference, display):
    environment = env(display)
    runtime = lambda: reply_ms([copy.exe], copy.root, environment)  # noqa: E731
    small = lambda: reply_ms([reference], copy.root, environment)  # noqa: E731
    runtime(), small()
    ours, theirs, ratios = [], [], []
    for i in range(RUNS):
        a, b = (runtime(), small()) if i % 2 == 0 else reversed((small(), runtime()))
        ours.append(a)
        theirs.append(b)
        ratios.append(a / b)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print("command-line ECHO;x (%s), exec to reply: %s ms vs the C program %s ms, ratio %s, %d pairs, "
          "load average %s (target ratio <= 1.5)"
          % ("display" if display else "no display", spread(ours, 2), spread(theirs, 2), spread(ratios, 2), RUNS,
             load), flush=True)


def main():
    prepare()
    reference = os.path.join(BUILD, "bin/ref_echo_reply")
    copy = Copy()
    try:
        for display in (False, True):
            paired(copy, reference, display)
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
