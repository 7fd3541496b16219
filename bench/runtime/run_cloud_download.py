#!/usr/bin/env python3
"""Peak memory of a CLOUDDOWNLOAD of a 50 MB file (100 MB of hexadecimal digits) through the
staged TernvaleRT from a cloud stand-in on 127.0.0.1 (target under 64 MiB), beside the peak of
the same runtime answering "ECHO;x" (its floor). Peaks are the processes' maximum resident
sizes; ROUNDS runs each, taken in turns; medians with ranges. Runs without a display."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from staged_runtime import copy_runtime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/support"))
from big_download_server import big_download_server  # noqa: E402

FILE_BYTES = 50 * 1000 * 1000
ROUNDS = 5
PATTERN = bytes(range(256))


def peak_kib(args, env):
    """Runs the command under GNU time; returns (exit code, its maximum resident size in KiB,
    seconds). (The resource usage of a child of this process would count this process's own
    resident size, forked before the exec; time's is small.)"""
    started = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-f", "peak %M", *args], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, timeout=600)
    took = time.perf_counter() - started
    peak = int(run.stderr.decode().strip().splitlines()[-1].split()[1])
    return run.returncode, peak, took


def summary(values, unit):
    return "%.1f %s (%.1f-%.1f)" % (statistics.median(values), unit, min(values), max(values))


def main():
    server, base = big_download_server(FILE_BYTES, PATTERN.hex().upper().encode(), b"READ~10~100~|big.bin")
    root = tempfile.mkdtemp(prefix="bench-download-")
    try:
        exe, env = copy_runtime(root, base)
        target = os.path.join(root, "big.bin")
        reply = os.path.join(root, "reply.txt")
        downloads, echoes, seconds = [], [], []
        for _ in range(ROUNDS):
            code, kib, took = peak_kib([exe, reply, "CLOUDDOWNLOAD;id;pw;" + target], env)
            with open(reply) as f:
                answer = f.read()
            if code != 0 or answer != "SUCCESS" or os.path.getsize(target) != FILE_BYTES:
                sys.exit("the download failed (%r, %r)" % (code, answer))
            downloads.append(kib / 1024)
            seconds.append(took)
            code, kib, _ = peak_kib([exe, reply, "ECHO;x"], env)
            echoes.append(kib / 1024)
        with open(target, "rb") as f:
            if f.read(len(PATTERN) * 4) != PATTERN * 4:
                sys.exit("the file is not the one sent")
    finally:
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)
    print("CLOUDDOWNLOAD of %d bytes: peak %s, %s; target under 64 MiB"
          % (FILE_BYTES, summary(downloads, "MiB"), summary(seconds, "s")))
    print("ECHO;x (the runtime's floor): peak %s" % summary(echoes, "MiB"))


if __name__ == "__main__":
    main()
