#!/usr/bin/env python3
"""Start-up benchmarks (run under Xvfb; re-runs itself under xvfb-run when no display is set).

1. Hello from exec to its first frame, against a minimal GTK 3 window program.
2. Galdeck's own staged window (47 controls, its record popup with the 200 records of a
   fresh options file) from exec to its first frame, against a plain GTK 3 program that
   builds the same 47 widgets in a fixed container.
3. Display on demand: a framework program that creates a hidden window and quits from a
   0 ms timer, against a plain GTK 3 program that only initialises the toolkit.

The two sides of each benchmark are taken in turns, the order swapping every pair. Prints
each side's median with its range and the median of the pairs' ratios with its range."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.environ.get("SUITE_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
RUNS = int(os.environ.get("BENCH_RUNS", "21"))


def first_frame_ms(argv, env):
    env = dict(env, FW_BENCH_FIRST_FRAME="1")
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen(argv, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    stamp = None
    for line in proc.stderr:
        if line.startswith("first-frame "):
            stamp = int(line.split()[1]) / 1e6
            break
    proc.kill()
    proc.wait()
    if stamp is None:
        raise SystemExit("no first frame from %s" % argv[0])
    return (stamp - start) * 1000.0


def wall_ms(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000.0


def spread(values, digits):
    return "%.*f (%.*f-%.*f)" % (digits, statistics.median(values), digits, min(values), digits, max(values))


def paired(name, fn, subject, reference, env, target, digits=1):
    """Times subject and reference in turns (one warm-up run each first) and prints the figures."""
    fn(subject, env)
    fn(reference, env)
    ours, theirs, ratios = [], [], []
    for i in range(RUNS):
        if i % 2 == 0:
            a = fn(subject, env)
            b = fn(reference, env)
        else:
            b = fn(reference, env)
            a = fn(subject, env)
        ours.append(a)
        theirs.append(b)
        ratios.append(a / b)
    print("%s: %s ms vs %s ms, ratio %s, %d pairs (target %s)"
          % (name, spread(ours, digits), spread(theirs, digits), spread(ratios, 3 if digits > 1 else 2), RUNS,
             target))


def main():
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])
    with tempfile.TemporaryDirectory(prefix="bench-startup-") as home:
        # The builder keeps its options in the preferences folder: a fresh one, so that every
        # run reads the options file that the warm-up run made with the defaults.
        env = dict(os.environ, NO_AT_BRIDGE="1", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        paired("startup: Hello first frame against a GTK 3 window", first_frame_ms,
               [os.path.join(BUILD, "stage/Hello/Hello")], [os.path.join(BUILD, "bin/ref_gtk_window")], env,
               "ratio <= 1.2")
        paired("controls: Galdeck's window first frame against GTK 3 with the same 47 widgets", first_frame_ms,
               [os.path.join(BUILD, "stage/Galdeck/Galdeck")], [os.path.join(BUILD, "bin/ref_gtk_controls")], env,
               "ratio <= 1.15")
        paired("display-on-demand: hidden window against GTK init", wall_ms,
               [os.path.join(BUILD, "stage/BenchHiddenWindow/BenchHiddenWindow")],
               [os.path.join(BUILD, "bin/ref_gtk_init")], env, "<= 10 ms, ratio <= 0.05", digits=2)


if __name__ == "__main__":
    main()
