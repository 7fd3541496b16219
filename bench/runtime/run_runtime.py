#!/usr/bin/env python3
"""TernvaleRT benchmarks (run under Xvfb; re-runs itself under xvfb-run when no display is set).

1. Command-line request "ECHO;x": from exec to the reply file written (median ms) and the
   peak memory, with a display and without one.
2. Shared control file: from the runtime's start to "RESPONSE:" in Control.data, against the
   start-up of minimal GTK 3 programs measured in the same run (bench/startup's references).
3. Keep-running: requests answered per second through the control file.

Times are taken with inotify: the moment the reply file is renamed into place."""
import ctypes
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

# The GTK reference programs are timed the way the start-up benchmark times them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../startup"))
from run_startup import first_frame_ms, wall_ms  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/support"))
from peak_memory import high_water_kib  # noqa: E402

BUILD = os.environ.get("SUITE_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../build"))
RUNS = int(os.environ.get("BENCH_RUNS", "21"))
REQUESTS = int(os.environ.get("BENCH_REQUESTS", "30"))

IN_CLOSE_WRITE = 0x00000008
IN_OPEN = 0x00000020
IN_MOVED_TO = 0x00000080
libc = ctypes.CDLL("libc.so.6", use_errno=True)


def is_reply(path):
    try:
        with open(path) as f:
            return f.read().startswith("RESPONSE:")
    except OSError:
        return False


class FileWatch:
    """Waits for a file of the given name to be written or renamed into a folder."""

    def __init__(self, folder, mask=IN_MOVED_TO | IN_CLOSE_WRITE):
        self.fd = libc.inotify_init()
        libc.inotify_add_watch(self.fd, folder.encode(), mask)

    def wait(self, name, path=None, events=None):
        """The moment the file appears (and, given its path, holds a reply); given events, the
        moment one of those events befalls the file."""
        while True:
            data = os.read(self.fd, 65536)
            now = time.perf_counter()
            offset = 0
            while offset < len(data):
                _, event, _, length = struct.unpack_from("iIII", data, offset)
                event_name = data[offset + 16:offset + 16 + length].rstrip(b"\0").decode()
                offset += 16 + length
                if events is not None and not event & events:
                    continue
                if event_name == name and (path is None or is_reply(path)):
                    return now

    def close(self):
        os.close(self.fd)


class Copy:
    """A fresh copy of the staged runtime with its own shared folder."""

    def __init__(self, stage=None):
        self.root = tempfile.mkdtemp(prefix="rt-bench-")
        self.folder = os.path.join(self.root, "TernvaleRT")
        shutil.copytree(stage or os.path.join(BUILD, "stage/TernvaleRT"), self.folder, symlinks=True)
        self.exe = os.path.join(self.folder, "TernvaleRT")
        self.shared = os.path.join(self.root, "shared")
        os.mkdir(self.shared)
        with open(os.path.join(self.folder, "SharedTicketPath.data"), "w") as f:
            f.write(self.shared)
        self.control = os.path.join(self.shared, "Control.data")

    def write_control(self, text):
        temp = self.control + ".tmp"
        with open(temp, "w") as f:
            f.write(text)
        os.replace(temp, self.control)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def env(display):
    e = dict(os.environ, NO_AT_BRIDGE="1", HOME=tempfile.gettempdir())
    if not display:
        e.pop("DISPLAY", None)
    return e


def peak_kib(path):
    """The peak resident size that /usr/bin/time reported (it execs the program directly,
    so its figure is the runtime's own, not that of a forked Python)."""
    with open(path) as f:
        return int(f.read().split()[-1])


def runtime_pid(time_pid):
    """The runtime started by /usr/bin/time (its only child)."""
    try:
        with open("/proc/%d/task/%d/children" % (time_pid, time_pid)) as f:
            return int(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        return time_pid


def command_line_once(copy, display, memory=False):
    """Milliseconds from exec to the reply file; with memory, also the resident size at the
    reply and the run's peak (then started through /usr/bin/time, which is not timed)."""
    reply = os.path.join(copy.root, "reply.txt")
    if os.path.exists(reply):
        os.remove(reply)
    watch = FileWatch(copy.root)
    measure = os.path.join(copy.root, "time.txt")
    prefix = ["/usr/bin/time", "-f", "%M", "-o", measure] if memory else []
    start = time.perf_counter()
    proc = subprocess.Popen(prefix + [copy.exe, reply, "ECHO;x"], env=env(display), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    done = watch.wait("reply.txt")
    at_reply = high_water_kib(runtime_pid(proc.pid) if memory else proc.pid)
    proc.wait()
    watch.close()
    with open(reply) as f:
        if f.read() != "x":
            raise SystemExit("wrong command-line reply")
    time.sleep(0.3)  # let the display server settle after the previous run's toolkit
    return (done - start) * 1000.0, at_reply, peak_kib(measure) if memory else 0


def control_file_once(copy):
    copy.write_control("REQUEST:ECHO;x")
    watch = FileWatch(copy.shared)
    start = time.perf_counter()
    proc = subprocess.Popen([copy.exe], env=env(True), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done = watch.wait("Control.data")
    proc.wait()
    watch.close()
    return (done - start) * 1000.0


def keep_running_rate(copy):
    copy.write_control("REQUEST:RUNUNTILQUIT")
    watch = FileWatch(copy.shared)
    proc = subprocess.Popen([copy.exe], env=env(True), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch.wait("Control.data", copy.control)
    start = time.perf_counter()
    for n in range(REQUESTS):
        copy.write_control("REQUEST:ECHO;%d" % n)
        watch.wait("Control.data", copy.control)
    elapsed = time.perf_counter() - start
    copy.write_control("REQUEST:QUIT")
    proc.wait(timeout=10)
    watch.close()
    return REQUESTS / elapsed


def prepare():
    """Re-runs the benchmark under xvfb-run when there is no display; stops when the default
    shared folder is missing."""
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])
    if not os.path.isdir("/var/ticket"):
        raise SystemExit("/var/ticket is missing: create it (mode 1777) first, or every run asks for a password")


def main():
    prepare()
    copy = Copy()
    try:
        for display in (True, False):
            ms = statistics.median([command_line_once(copy, display)[0] for _ in range(RUNS + 1)][1:])
            samples = [command_line_once(copy, display, True) for _ in range(5)]
            at_reply = max(s[1] for s in samples) / 1024.0
            peak = max(s[2] for s in samples) / 1024.0
            print("command line ECHO;x (%s): exec to reply %.1f ms median (target <= 15), memory at the reply "
                  "%.1f MiB, peak over the run %.1f MiB (target <= 15)"
                  % ("display" if display else "no display", ms, at_reply, peak))

        measure = os.path.join(copy.root, "time.txt")
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure, os.path.join(BUILD, "bin/ref_gtk_init")],
                       env=env(True), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print("reference: a GTK 3 program that only initialises the toolkit peaks at %.1f MiB"
              % (peak_kib(measure) / 1024.0))

        # Interleaved, so that a change in the machine's load touches all three alike.
        init_argv = [os.path.join(BUILD, "bin/ref_gtk_init")]
        frame_argv = [os.path.join(BUILD, "bin/ref_gtk_window")]
        control_file_once(copy), wall_ms(init_argv), first_frame_ms(frame_argv)  # warm the file cache
        samples = [(control_file_once(copy), wall_ms(init_argv), first_frame_ms(frame_argv)) for _ in range(RUNS)]
        rt, init, frame = (statistics.median(s[i] for s in samples) for i in range(3))
        print("control file: start to RESPONSE: %.1f ms; GTK init-and-exit %.1f ms (ratio %.2f), GTK first frame "
              "%.1f ms (ratio %.2f); target <= 1.2" % (rt, init, rt / init, frame, rt / frame))

        print("keep-running: %.1f requests per second through the control file" % keep_running_rate(copy))
    finally:
        copy.remove()


if __name__ == "__main__":
    main()
