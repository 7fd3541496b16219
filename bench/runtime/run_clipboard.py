#!/usr/bin/env python3
"""TernvaleRT with a large clipboard (run under Xvfb; re-runs itself under xvfb-run when no
display is set).

1. Command-line request "ECHO;x" with 100 MB of text on the clipboard, against the same
   request with an empty clipboard, taken in turns: exec to the runtime's end (it scans the
   clipboard once after the reply), and the peak memory. Targets: at most 2x, at most 64 MiB.
2. A keep-running runtime that put a reply of 16 MiB - 64 bytes on the clipboard: its share
   of a core while it owns the clipboard (target <= 10%), and the time `xclip -o` takes to
   read the reply.

xclip serves the texts; it announces no size for a large text, so the runtime reads up to the
channel's limit before it gives the transfer up: the slowest owner to pass over."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_runtime import Copy, FileWatch, env, peak_kib, prepare  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/support"))
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "11"))
BIG = 100 * 1000 * 1000
MIB = 1024 * 1024


def command_line_once(copy, text):
    """Seconds from exec to the runtime's end, and its peak in MiB."""
    reply = os.path.join(copy.root, "reply.txt")
    measure = os.path.join(copy.root, "time.txt")
    with ClipboardTextOwner(text):
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure, copy.exe, reply, "ECHO;x"], env=env(True),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
    with open(reply) as f:
        if f.read() != "x":
            raise SystemExit("wrong command-line reply")
    return elapsed, peak_kib(measure) / 1024.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def owning_a_large_reply(copy):
    """The keep-running runtime's share of a core over 5 s while it owns its 16 MiB - 64 byte
    reply, and the seconds `xclip -o` takes to read it."""
    copy.write_control("REQUEST:RUNUNTILQUIT")
    watch = FileWatch(copy.shared)
    proc = subprocess.Popen([copy.exe], env=env(True), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch.wait("Control.data", copy.control)
    watch.close()
    expected = b"RESPONSE:" + b"y" * (16 * MIB - 64)
    with ClipboardTextOwner(b"REQUEST:ECHO;" + b"y" * (16 * MIB - 64)) as owner:
        owner.proc.wait(timeout=120)  # xclip ends when the runtime takes the clipboard over
    time.sleep(1)  # the answering scan is over
    before = cpu_seconds(proc.pid)
    time.sleep(5)
    share = (cpu_seconds(proc.pid) - before) / 5
    start = time.perf_counter()
    got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=120).stdout
    read_s = time.perf_counter() - start
    copy.write_control("REQUEST:QUIT")
    proc.wait(timeout=30)
    if got != expected:
        raise SystemExit("the reply read back is %d bytes, not %d" % (len(got), len(expected)))
    return share, read_s


def spread(values, unit, digits):
    return "%.*f %s (%.*f-%.*f)" % (digits, statistics.median(values), unit, digits, min(values), digits, max(values))


def main():
    prepare()
    copy = Copy()
    try:
        big = b"a" * BIG
        command_line_once(copy, b"")  # warm the file cache
        empty, large = [], []
        for _ in range(RUNS):
            empty.append(command_line_once(copy, b""))
            large.append(command_line_once(copy, big))
        ratio = statistics.median(s[0] for s in large) / statistics.median(s[0] for s in empty)
        print("command line ECHO;x, exec to end: empty clipboard %s, 100 MB of text %s; ratio %.2f (target <= 2)"
              % (spread([s[0] * 1000 for s in empty], "ms", 0), spread([s[0] * 1000 for s in large], "ms", 0), ratio))
        print("peak: empty clipboard %s, 100 MB of text %s (target <= 64 MiB)"
              % (spread([s[1] for s in empty], "MiB", 1), spread([s[1] for s in large], "MiB", 1)))
        share, read_s = owning_a_large_reply(copy)
        print("keep-running, owning a 16 MiB - 64 byte reply: %.1f%% of a core (target <= 10); xclip -o reads it "
              "whole in %.2f s (target <= 15)" % (share * 100, read_s))
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
