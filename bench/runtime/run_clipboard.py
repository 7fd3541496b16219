#!/usr/bin/env python3
"""TernvaleRT with a large clipboard (run under Xvfb; re-runs itself under xvfb-run when no
display is set).

1. Command-line request "ECHO;x" with 100 MB of text on the clipboard, against the same
   request with an empty clipboard, taken in turns: exec to the runtime's end (it scans the
   clipboard once after the reply), its processor time and its peak memory. Targets: at most
   1.2x, at most 0.1 s of processor time, at most 24 MiB. xclip serves the text and announces
   no size for it. Then, from the runtime's end: when the child that drains the rest of the
   text's transfer ends (its processor time too), and when `xclip -o` has read the text whole
   (xclip answers nobody while the drain lasts, so the read starts once the child is gone).
2. A keep-running runtime that put a reply of 16 MiB - 64 bytes on the clipboard: its share
   of a core while it owns the clipboard (target <= 10%), and the time `xclip -o` takes to
   read the reply.
3. A steady owner: 15.5 MiB of text, a TVRI request, a 15.5 MiB picture and 15.5 MiB of
   "RTF " data, each sent at 1.12 MiB a second (too slow for a scan to take whole), against no
   owner, taken in turns beside a keep-running runtime: a control-file ECHO from its writing to
   the reply, and QUIT from its writing to the runtime's end; and a command-line ECHO from exec
   to its end. Target: the owner adds at most about 3 s."""
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_runtime import Copy, FileWatch, env, peak_kib, prepare  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "11"))
BIG = 100 * 1000 * 1000
MIB = 1024 * 1024


def command_line_run(copy):
    """Seconds from exec to the runtime's end, its processor seconds and its peak in MiB."""
    reply = os.path.join(copy.root, "reply.txt")
    measure = os.path.join(copy.root, "time.txt")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", measure, copy.exe, reply, "ECHO;x"], env=env(True),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - start
    with open(reply) as f:
        if f.read() != "x":
            raise SystemExit("wrong command-line reply")
    with open(measure) as f:
        user, system, peak = f.read().split()[-3:]
    return elapsed, float(user) + float(system), int(peak) / 1024.0


def drain_child(copy):
    """The process id of a drain child the runtime left (adopted by this process), or None."""
    for entry in os.listdir("/proc"):
        try:
            if entry.isdigit() and os.readlink("/proc/%s/exe" % entry) == copy.exe:
                return int(entry)
        except OSError:
            pass
    return None


def command_line_once(copy, text):
    """command_line_run's figures, then the seconds from the runtime's end to its drain child's
    end (0 when it left none), the child's processor seconds, and the seconds from the
    runtime's end until `xclip -o` has read the text whole."""
    with ClipboardTextOwner(text):
        figures = command_line_run(copy)
        ended = time.perf_counter()
        pid = drain_child(copy)
        child_cpu = 0.0
        if pid:
            _, _, usage = os.wait4(pid, 0)
            child_cpu = usage.ru_utime + usage.ru_stime
        drained = time.perf_counter() - ended
        got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=120).stdout
        if got != text:
            raise SystemExit("xclip serves %d bytes of its %d after the run" % (len(got), len(text)))
        return figures + (drained, child_cpu, time.perf_counter() - ended)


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


STEADY_SIZE = int(15.5 * MIB)
STEADY_PIECE = 128 * 1024
STEADY_DELAY = STEADY_PIECE / (1.12 * MIB)  # 1.12 MiB a second


def steady_owner():
    payload = b"s" * STEADY_SIZE
    return PieceOwner({"UTF8_STRING": payload, "application/x-fw-raw-TVRI": b"ECHO;steady",
                       "image/png": b"\x89PNG" + payload[4:], "application/x-fw-raw-RTF%20": payload},
                      piece=STEADY_PIECE, delay=STEADY_DELAY, announce=False)


def steady_rounds(copy, rounds):
    """Beside one keep-running runtime, in turns with and without the steady owner: the
    seconds a control-file ECHO takes; then QUIT with the owner."""
    copy.write_control("REQUEST:RUNUNTILQUIT")
    watch = FileWatch(copy.shared)
    proc = subprocess.Popen([copy.exe], env=env(True), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch.wait("Control.data", copy.control)
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=True)
    with_owner, without = [], []
    for n in range(rounds):
        for owned in (True, False):
            owner = steady_owner() if owned else None
            time.sleep(1.5)  # scans under way
            start = time.perf_counter()
            copy.write_control("REQUEST:ECHO;%d" % n)
            watch.wait("Control.data", copy.control)
            (with_owner if owned else without).append(time.perf_counter() - start)
            if owner:
                if not owner.owns():
                    raise SystemExit("the runtime took the steady owner's clipboard")
                owner.close()
    owner = steady_owner()
    time.sleep(1.5)
    start = time.perf_counter()
    copy.write_control("REQUEST:QUIT")
    proc.wait(timeout=60)
    quit_s = time.perf_counter() - start
    owner.close()
    watch.close()
    return with_owner, without, quit_s


def steady_command_line(copy, rounds):
    with_owner, without = [], []
    for _ in range(rounds):
        owner = steady_owner()
        with_owner.append(command_line_run(copy)[0])
        owner.close()
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=True)
        without.append(command_line_run(copy)[0])
    return with_owner, without


def spread(values, unit, digits):
    return "%.*f %s (%.*f-%.*f)" % (digits, statistics.median(values), unit, digits, min(values), digits, max(values))


def adopt_orphans():
    """Makes this process adopt what the runtime leaves running, so that it can wait for it."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def main():
    prepare()
    adopt_orphans()
    copy = Copy()
    try:
        big = b"a" * BIG
        command_line_once(copy, b"")  # warm the file cache
        empty, large = [], []
        for _ in range(RUNS):
            empty.append(command_line_once(copy, b""))
            large.append(command_line_once(copy, big))
        ratios = [b[0] / a[0] for a, b in zip(empty, large)]
        print("command line ECHO;x, exec to end: empty clipboard %s, 100 MB of text %s; paired ratio %s "
              "(target <= 1.2)" % (spread([s[0] * 1000 for s in empty], "ms", 0),
                                   spread([s[0] * 1000 for s in large], "ms", 0), spread(ratios, "", 2)))
        print("processor time: empty clipboard %s, 100 MB of text %s (target <= 0.1 s)"
              % (spread([s[1] for s in empty], "s", 2), spread([s[1] for s in large], "s", 2)))
        print("peak: empty clipboard %s, 100 MB of text %s (target <= 24 MiB)"
              % (spread([s[2] for s in empty], "MiB", 1), spread([s[2] for s in large], "MiB", 1)))
        print("after the runtime's end with 100 MB of text: its drain child ends at %s, using %s of processor "
              "time; xclip -o has read the text whole at %s"
              % (spread([s[3] for s in large], "s", 2), spread([s[4] for s in large], "s", 2),
                 spread([s[5] for s in large], "s", 2)))
        rounds = int(os.environ.get("BENCH_STEADY_ROUNDS", "5"))
        owned, free, quit_s = steady_rounds(copy, rounds)
        print("keep-running, control-file ECHO with a steady owner %s, with none %s; QUIT with the owner "
              "%.2f s (target: about 3 s at most)" % (spread(owned, "s", 2), spread(free, "s", 2), quit_s))
        owned, free = steady_command_line(copy, rounds)
        print("command line ECHO;x, exec to end, with a steady owner %s, with none %s (target: at most about 3 s "
              "more)" % (spread(owned, "s", 2), spread(free, "s", 2)))
        share, read_s = owning_a_large_reply(copy)
        print("keep-running, owning a 16 MiB - 64 byte reply: %.1f%% of a core (target <= 10); xclip -o reads it "
              "whole in %.2f s (target <= 15)" % (share * 100, read_s))
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
