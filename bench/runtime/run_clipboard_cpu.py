#!/usr/bin/env python3
"""TernvaleRT's processor time beside a 100 MB clipboard text held by xclip (run under Xvfb;
re-runs itself under xvfb-run when no display is set).

1. A keep-running runtime beside 100 MB of text, one that begins "REQUEST:ECHO;" (far past the
   16 MiB a request may have, so passed over) and one that is no request, taken in turns: its
   share of a core over 20 s from when xclip serves the text, and the most it took in any 5 s of
   them (the first look included). Target: at most 5% over the 20 s.
2. A command-line "ECHO;x" beside 1 MB of text that is no request (a 1 MB request would be
   answered) and beside 100 MB of each kind, paired and taken in turns: the runtime's processor
   time, and the ratio of each pair. Target: at most 2x.
   The child that drains the rest of a text given up after the runtime's end is measured apart.

BENCH_STAGES=<folder>[:<folder>...] measures other staged runtimes (copies of build/stage/
TernvaleRT, an older build's for instance) in turns with this build's, so that a change is
measured before and after in one run."""
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_runtime import Copy, FileWatch, env, prepare  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/support"))
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402

ROUNDS = int(os.environ.get("BENCH_RUNS", "3"))
LINE_RUNS = int(os.environ.get("BENCH_LINE_RUNS", "7"))
WINDOW = 20.0
BIG = 100 * 1000 * 1000
SMALL = 1000 * 1000
KINDS = {"request-shaped": b"REQUEST:ECHO;", "plain": b""}


def text(kind, size):
    prefix = KINDS[kind]
    return prefix + b"b" * (size - len(prefix))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def keep_running_share(copy, kind):
    """The runtime's share of a core over WINDOW seconds from when xclip serves 100 MB of the
    kind, and the largest share over any 5 s of them."""
    copy.write_control("REQUEST:RUNUNTILQUIT")
    watch = FileWatch(copy.shared)
    proc = subprocess.Popen([copy.exe], env=env(True), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch.wait("Control.data", copy.control)
    watch.close()
    try:
        with ClipboardTextOwner(text(kind, BIG)):
            start = cpu_seconds(proc.pid)
            samples = [start]
            for _ in range(int(WINDOW)):
                time.sleep(1.0)
                samples.append(cpu_seconds(proc.pid))
            if proc.poll() is not None:
                raise SystemExit("the keep-running runtime ended beside the text")
    finally:
        copy.write_control("REQUEST:QUIT")
        try:
            proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    worst5 = max(samples[i + 5] - samples[i] for i in range(len(samples) - 5)) / 5
    return (samples[-1] - samples[0]) / WINDOW, worst5


def drain_children(copy):
    pids = []
    for entry in os.listdir("/proc"):
        try:
            if entry.isdigit() and os.readlink("/proc/%s/exe" % entry) == copy.exe:
                pids.append(int(entry))
        except OSError:
            pass
    return pids


def command_line_cpu(copy, kind, size):
    """The command-line run's processor seconds, its drain child's (0 when it left none), and
    whether xclip then serves the text whole."""
    data = text(kind, size)
    reply = os.path.join(copy.root, "reply.txt")
    with ClipboardTextOwner(data):
        proc = subprocess.Popen([copy.exe, reply, "ECHO;x"], env=env(True), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        own = usage.ru_utime + usage.ru_stime
        child = 0.0
        for pid in drain_children(copy):
            _, _, usage = os.wait4(pid, 0)
            child += usage.ru_utime + usage.ru_stime
        with open(reply) as f:
            if f.read() != "x":
                raise SystemExit("wrong command-line reply")
        got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=120).stdout
    return own, child, got == data


def spread(values, unit="", digits=3):
    return "%.*f%s (%.*f-%.*f)" % (digits, statistics.median(values), unit, digits, min(values), digits,
                                   max(values))


def adopt_orphans():
    """Makes this process adopt the drain child a command-line run leaves, so that it can wait for
    it."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def main():
    prepare()
    adopt_orphans()
    stages = [("this build", None)] + [(s, s) for s in os.environ.get("BENCH_STAGES", "").split(":") if s]
    copies = [(name, Copy(stage)) for name, stage in stages]
    try:
        shares = {(name, kind): [] for name, _ in copies for kind in KINDS}
        for _ in range(ROUNDS):
            for kind in KINDS:
                for name, copy in copies:
                    shares[(name, kind)].append(keep_running_share(copy, kind))
        for (name, kind), values in shares.items():
            print("%s, keep-running beside 100 MB %s text: %s of a core over %d s, the most in 5 s %s "
                  "(target <= 5%%)" % (name, kind, spread([v[0] * 100 for v in values], "%", 1), WINDOW,
                                       spread([v[1] * 100 for v in values], "%", 1)))
        for kind in KINDS:
            for name, copy in copies:
                command_line_cpu(copy, "plain", SMALL)  # warm the file cache
                small, big, ratios, children, whole = [], [], [], [], True
                for _ in range(LINE_RUNS):
                    s = command_line_cpu(copy, "plain", SMALL)
                    b = command_line_cpu(copy, kind, BIG)
                    small.append(s[0])
                    big.append(b[0])
                    ratios.append(b[0] / max(s[0], 0.001))
                    children.append(b[1])
                    whole = whole and s[2] and b[2]
                print("%s, command line ECHO;x: beside 1 MB of plain text %s, 100 MB of %s text %s of processor time; paired "
                      "ratio %s (target <= 2); the drain child %s; xclip then serves its text whole: %s"
                      % (name, spread(small, " s"), kind, spread(big, " s"), spread(ratios, "", 2),
                         spread(children, " s"), "yes" if whole else "NO"))
    finally:
        for _, copy in copies:
            copy.remove()


if __name__ == "__main__":
    main()
