"""A long request costs about its size: the runtime's peak while it answers a 1, 8 or 16 MiB
"ECHO" request in the local control file ("REQUESTFILE:") or in the shared one ("REQUEST:") is
at most 24 MiB beside twice the request; on the clipboard (held by xclip), beyond a tiny clipboard
request's peak in the same run, which is the display's own cost (the toolkit and the GL libraries
it maps on some servers), at most twice the request and the reader's few MiB of its own. The peak
is the kernel's count of the runtime's own pages (/usr/bin/time execs it directly), a memory bound,
not a timed one."""
import os
import subprocess
import time

from runtime_e2e import PATIENCE, Runtime, check, read, run_cases

MIB = 1024 * 1024
BASE_MIB = 24
# What a clipboard read holds beside the request's two copies: room left for the display library's
# replies, its slices and the heap's rounding.
CLIPBOARD_OWN_MIB = 4


def peak(rt):
    """Runs the runtime to its end and returns (its peak in MiB, what it said on stderr)."""
    measure = os.path.join(rt.root, "peak.txt")
    run = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure, rt.exe], env=rt.env(), cwd=rt.root,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=PATIENCE, check=True)
    with open(measure) as f:
        return int(f.read().split()[-1]) / 1024.0, run.stderr.decode(errors="replace")


def peak_answering(rt, carrier, size):
    """Writes a request of `size` bytes (its envelope included) where the carrier reads it,
    runs the runtime to its end and returns (the reply's file, the echoed text, peak MiB)."""
    envelope = b"REQUESTFILE:" if carrier == "local" else b"REQUEST:"
    echoed = b"e" * (size - len(envelope) - len(b"ECHO;"))
    path = os.path.join(rt.folder, "ternvalecontrol.txt") if carrier == "local" else rt.control
    with open(path, "wb") as f:
        f.write(envelope + b"ECHO;" + echoed)
    os.chmod(path, 0o600)
    expected = echoed if carrier == "local" else b"RESPONSE:" + echoed
    return path, expected, peak(rt)[0]


def clipboard_peak(rt, size):
    """The runtime's peak answering a `size`-byte "REQUEST:ECHO;..." text held by xclip. The
    runtime takes the clipboard for its reply, so xclip, no longer its owner, ends: that is the
    sign of an answer (the reply goes with the runtime when it ends, there being no clipboard
    manager to keep it)."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=rt.env())
    try:
        owner.stdin.write(b"REQUEST:ECHO;" + b"e" * (size - len(b"REQUEST:ECHO;")))
        owner.stdin.close()
        deadline = time.monotonic() + PATIENCE
        while True:
            probe = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], env=rt.env(),
                                   capture_output=True, timeout=PATIENCE)
            if b"UTF8_STRING" in probe.stdout:
                break
            check(time.monotonic() < deadline, "xclip took the clipboard")
            time.sleep(0.05)
        mib, said = peak(rt)
        # A request answered FAILED (too long, or memory running out) or left with its owner
        # would peak low as well: the bound means something only for a reply made whole.
        check("FAILED" not in said and "not answered" not in said and "left with its owner" not in said,
              "clipboard, %d bytes: answered whole (said: %r)" % (size, said.strip()))
        try:
            owner.wait(timeout=PATIENCE)
            answered = True
        except subprocess.TimeoutExpired:
            answered = False
        check(answered, "clipboard, %d bytes: answered (the runtime took the clipboard for its reply)" % size)
        return mib
    finally:
        owner.kill()
        owner.wait()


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


def clipboard_requests():
    rt = Runtime(display=True)
    try:
        baseline = clipboard_peak(rt, 1024)
        for mib in (1, 16):
            beyond = clipboard_peak(rt, mib * MIB) - baseline
            bound = CLIPBOARD_OWN_MIB + 2 * mib
            check(beyond <= bound, "clipboard, %d MiB: the runtime peaks %.1f MiB beyond a tiny request's %.1f "
                  "(at most %d)" % (mib, beyond, baseline, bound))
    finally:
        rt.cleanup()


if __name__ == "__main__":
    run_cases([("a long control-file request costs about its size", control_file_requests),
               ("a long clipboard request costs about its size beyond the display's own", clipboard_requests)])
