"""A long request costs about its size: the runtime's peak while it answers a 1, 8 or 16 MiB
"ECHO" request in the local control file ("REQUESTFILE:") or in the shared one ("REQUEST:") is
at most 24 MiB beside twice the request. The peak is the kernel's count of the runtime's own
pages (/usr/bin/time execs it directly), a memory bound, not a timed one."""
import os
import subprocess

from runtime_e2e import PATIENCE, Runtime, check, read, run_cases

MIB = 1024 * 1024
BASE_MIB = 24


def peak_answering(rt, carrier, size):
    """Writes a request of `size` bytes (its envelope included) where the carrier reads it,
    runs the runtime to its end and returns (the reply's file, the echoed text, peak MiB)."""
    envelope = b"REQUESTFILE:" if carrier == "local" else b"REQUEST:"
    echoed = b"e" * (size - len(envelope) - len(b"ECHO;"))
    path = os.path.join(rt.folder, "ternvalecontrol.txt") if carrier == "local" else rt.control
    with open(path, "wb") as f:
        f.write(envelope + b"ECHO;" + echoed)
    os.chmod(path, 0o600)
    measure = os.path.join(rt.root, "peak.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure, rt.exe], env=rt.env(), cwd=rt.root,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=PATIENCE, check=True)
    with open(measure) as f:
        peak = int(f.read().split()[-1]) / 1024.0
    expected = echoed if carrier == "local" else b"RESPONSE:" + echoed
    return path, expected, peak


def control_file_requests():
    rt = Runtime()
    try:
        for carrier in ("local", "shared"):
            for mib in (1, 8, 16):
                path, expected, peak = peak_answering(rt, carrier, mib * MIB)
                got = read(path, "rb")
                check(got == expected, "%s control file, %d MiB: answered whole (%d bytes)"
                      % (carrier, mib, len(got or b"")))
                bound = BASE_MIB + 2 * mib
                check(peak <= bound, "%s control file, %d MiB: the runtime peaks at %.1f MiB (at most %d)"
                      % (carrier, mib, peak, bound))
                os.remove(path)
    finally:
        rt.cleanup()


if __name__ == "__main__":
    run_cases([("a long control-file request costs about its size", control_file_requests)])
