#!/usr/bin/env python3
"""TernvaleRT's command-line start-up against a small C program (run under Xvfb; re-runs
itself under xvfb-run when no display is set).

"ECHO;x" on the command line, from exec to the reply file in place, against
bench/runtime/ref_echo_reply.c writing the same file the same way (a temporary file renamed
over the target), with a display and without one. Beside them, the same work in C++ on GLib
(bench/runtime/ref_echo_reply_glib.cpp): the floor of any program that loads the shared C++
library and GLib (the runtime carries its C++ library inside its executable, and loads GLib only
after its answer). The
two are taken in turns, the order
swapping every pair, after a warm-up run of each. Prints each side's median with its range and
the median of the pairs' ratios with its range. Target: ratio <= 1.7.

With BENCH_BEFORE naming another staged TernvaleRT folder (an earlier build), that runtime is
taken in the same turns and its figures printed beside.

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


def paired(sides, display):
    """sides: (name, argv, folder) with the runtime first and the C program second."""
    environment = env(display)
    run = [lambda argv=argv, folder=folder: reply_ms(argv, folder, environment) for _, argv, folder in sides]
    for one in run:
        one()
    times = [[] for _ in sides]
    for i in range(RUNS):
        order = range(len(sides)) if i % 2 == 0 else reversed(range(len(sides)))
        for k in order:
            times[k].append(run[k]())
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    c = times[1]
    for k, (name, _, _) in enumerate(sides):
        if k == 1:
            continue
        ratios = [a / b for a, b in zip(times[k], c)]
        print("command-line ECHO;x (%s), exec to reply: %s %s ms vs the C program %s ms, ratio %s, %d pairs, "
              "load average %s (target ratio <= 1.7)"
              % ("display" if display else "no display", name, spread(times[k], 2), spread(c, 2), spread(ratios, 2),
                 RUNS, load), flush=True)


def main():
    prepare()
    copy = Copy()
    sides = [("runtime", [copy.exe], copy.root), ("C", [os.path.join(BUILD, "bin/ref_echo_reply")], copy.root),
             ("C++ on GLib", [os.path.join(BUILD, "bin/ref_echo_reply_glib")], copy.root)]
    before = None
    if os.environ.get("BENCH_BEFORE"):
        before = Copy(os.environ["BENCH_BEFORE"])
        sides.append(("before", [before.exe], before.root))
    try:
        for display in (False, True):
            paired(sides, display)
    finally:
        copy.remove()
        if before:
            before.remove()


if __name__ == "__main__":
    main()
