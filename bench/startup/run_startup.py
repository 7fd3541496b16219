#!/usr/bin/env python3
"""Start-up benchmarks (run under Xvfb; re-runs itself under xvfb-run when no display is set).

1. Hello from exec to its first frame, against a minimal GTK 3 window program.
2. A window of 47 controls (the AppImage builder's) from exec to its first frame, against a
   plain GTK 3 program that builds the same 47 widgets in a fixed container.
3. Display on demand: a framework program that creates a hidden window and quits from a
   0 ms timer, against a plain GTK 3 program that only initialises the toolkit.
Prints medians and ratios."""
import os
import statistics
import subprocess
import sys
import time

BUILD = os.environ.get("SUITE_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
RUNS = int(os.environ.get("BENCH_RUNS", "21"))


def first_frame_ms(argv):
    env = dict(os.environ, FW_BENCH_FIRST_FRAME="1", NO_AT_BRIDGE="1")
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


def wall_ms(argv):
    env = dict(os.environ, NO_AT_BRIDGE="1")
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000.0


def median_of(fn, argv):
    fn(argv)  # warm the file cache
    return statistics.median(fn(argv) for _ in range(RUNS))


def main():
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])
    hello = os.path.join(BUILD, "stage/Hello/Hello")
    ref_window = os.path.join(BUILD, "bin/ref_gtk_window")
    hidden = os.path.join(BUILD, "stage/BenchHiddenWindow/BenchHiddenWindow")
    ref_init = os.path.join(BUILD, "bin/ref_gtk_init")

    h = median_of(first_frame_ms, [hello])
    r = median_of(first_frame_ms, [ref_window])
    print("startup: Hello first frame %.1f ms, GTK reference %.1f ms, ratio %.2f (target <= 1.2)" % (h, r, h / r))

    controls = os.path.join(BUILD, "stage/BenchControlsWindow/BenchControlsWindow")
    ref_controls = os.path.join(BUILD, "bin/ref_gtk_controls")
    c = median_of(first_frame_ms, [controls])
    rc = median_of(first_frame_ms, [ref_controls])
    print("controls: 47-control window first frame %.1f ms, GTK reference %.1f ms, ratio %.2f (target <= 1.15)"
          % (c, rc, c / rc))

    d = median_of(wall_ms, [hidden])
    g = median_of(wall_ms, [ref_init])
    print("display-on-demand: hidden window %.1f ms, GTK init %.1f ms, ratio %.3f (targets <= 10 ms, <= 0.05)"
          % (d, g, d / g))


if __name__ == "__main__":
    main()
