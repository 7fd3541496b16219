#!/usr/bin/env python3
"""TernvaleRT: the peak memory of answering a long "ECHO" request (1, 8 and 16 MiB, the envelope
included), on each carrier that can hold one (a command line cannot: an argument holds at most
128 KiB), against a reference that reads the same request from the same carrier, taken in turns
(run under Xvfb; re-runs itself under xvfb-run when no display is set):
- the local control file, "REQUESTFILE:" (its reply replaces the file), and the shared control
  file, "REQUEST:": against bench/runtime/ref_request_reply.c, which reads the file whole and
  writes the reply the same way;
- the clipboard, "REQUEST:" held by xclip: against `xclip -o`, which reads the same text whole,
  and against a tiny (1 KiB) clipboard request's peak in the same turn, which is the display's own
  cost (the toolkit and the GL libraries it maps on some servers).
Peaks are the kernel's (/usr/bin/time execs each program directly). Printed: the medians with
their ranges, the difference to the reference, and the bound 24 MiB + 2 x the request.
BENCH_RUNS sets the number of pairs (5)."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_runtime import BUILD, Copy, env, prepare  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
MIB = 1024 * 1024
ENVELOPES = {"local": b"REQUESTFILE:", "shared": b"REQUEST:", "clipboard": b"REQUEST:"}
# BENCH_CARRIERS and BENCH_SIZES (MiB) narrow the measure, e.g. "clipboard" and "1 16".
CARRIERS = os.environ.get("BENCH_CARRIERS", "local shared clipboard").split()
SIZES = [int(m) for m in os.environ.get("BENCH_SIZES", "1 8 16").split()]
TINY = 1024


def timed_peak(command, cwd):
    """The command's peak resident size in MiB."""
    measure = os.path.join(cwd, "peak.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure, *command], env=env(True), cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=300)
    with open(measure) as f:
        return int(f.read().split()[-1]) / 1024.0


def request_bytes(carrier, size):
    envelope = ENVELOPES[carrier]
    return envelope + b"ECHO;" + b"e" * (size - len(envelope) - len(b"ECHO;"))


def file_pair(copy, carrier, size):
    """(runtime peak, reference peak) for a control-file request."""
    request = request_bytes(carrier, size)
    path = os.path.join(copy.folder, "ternvalecontrol.txt") if carrier == "local" else copy.control
    with open(path, "wb") as f:
        f.write(request)
    os.chmod(path, 0o600)
    runtime = timed_peak([copy.exe], copy.root)
    with open(path, "rb") as f:
        head = f.read(16)
    if not head.startswith(b"RESPONSE:e" if carrier == "shared" else b"e" * 16):
        raise SystemExit("the %s control file's request was not answered" % carrier)
    with open(path, "wb") as f:
        f.write(request)
    reference = timed_peak([os.path.join(BUILD, "bin/ref_request_reply"), path, ENVELOPES[carrier].decode(),
                            os.path.join(copy.root, "reference-reply.txt")], copy.root)
    os.remove(path)
    return runtime, reference


def clipboard_pair(copy, size):
    """(runtime peak, reference peak) for a clipboard request held by xclip."""
    def own():
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(request_bytes("clipboard", size))
        owner.stdin.close()
        # xclip owns the clipboard once it serves its text.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            probe = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], capture_output=True)
            if b"UTF8_STRING" in probe.stdout:
                return owner
            time.sleep(0.05)
        raise SystemExit("xclip did not take the clipboard")

    owner = own()
    try:
        runtime = timed_peak([copy.exe], copy.root)
        # A runtime that answered took the clipboard for its reply: xclip, no longer its owner,
        # ends. A run that left the request with its owner is no answer, and is said.
        try:
            owner.wait(timeout=5)
        except subprocess.TimeoutExpired:
            print("  (a %d-byte clipboard request was not answered: its run is left out)" % size, flush=True)
            runtime = None
    finally:
        owner.kill()
        owner.wait()
    owner = own()
    try:
        reference = timed_peak(["sh", "-c", "exec xclip -selection clipboard -o > reference-reply.txt"], copy.root)
    finally:
        owner.kill()
        owner.wait()
    return runtime, reference


def main():
    prepare()
    # BENCH_RUNTIME_STAGE names another staged TernvaleRT folder, to measure an earlier build.
    copy = Copy(os.environ.get("BENCH_RUNTIME_STAGE"))
    try:
        for carrier in CARRIERS:
            for mib in SIZES:
                pairs = []
                baselines = []
                for _ in range(RUNS):
                    if carrier != "clipboard":
                        pairs.append(file_pair(copy, carrier, mib * MIB))
                        continue
                    # The display's own cost (the toolkit, and the GL libraries it maps on some
                    # servers): a tiny clipboard request's peak, taken in the same turn.
                    baselines.append(clipboard_pair(copy, TINY)[0])
                    pairs.append(clipboard_pair(copy, mib * MIB))
                baseline = [b for b in baselines if b is not None]
                if baseline and any(p[0] is not None for p in pairs):
                    beyond = [p[0] - statistics.median(baseline) for p in pairs if p[0] is not None]
                    print("%-9s %2d MiB: a tiny request's peak %.1f MiB (%.1f-%.1f); the runtime beyond it %.1f MiB "
                          "(%.1f-%.1f); bound 24 + 2 x %d = %d MiB"
                          % (carrier, mib, statistics.median(baseline), min(baseline), max(baseline),
                             statistics.median(beyond), min(beyond), max(beyond), mib, 24 + 2 * mib), flush=True)
                pairs = [p for p in pairs if p[0] is not None]
                if not pairs:
                    print("%-9s %2d MiB: no run answered" % (carrier, mib), flush=True)
                    continue
                runtime = [p[0] for p in pairs]
                reference = [p[1] for p in pairs]
                extra = [p[0] - p[1] for p in pairs]
                print("%-9s %2d MiB: runtime %.1f MiB (%.1f-%.1f), reference %.1f MiB (%.1f-%.1f), runtime beyond the "
                      "reference %.1f MiB (%.1f-%.1f); bound 24 + 2 x %d = %d MiB"
                      % (carrier, mib, statistics.median(runtime), min(runtime), max(runtime),
                         statistics.median(reference), min(reference), max(reference), statistics.median(extra),
                         min(extra), max(extra), mib, 24 + 2 * mib), flush=True)
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
