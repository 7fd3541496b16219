"""TernvaleRT under address-space limits (ulimit -v) around where the toolkit runs out of memory as
the display comes up: a clipboard request (xclip holding a 1 MiB REQUEST:ECHO text) and a poll
request (a POLLFORCOMMAND control file), and, for the clipboard request, lower, where the clipboard
reader runs out as the request's pieces come. The display comes up before either is taken, so whatever
the limit, the request is answered, or left where it was (with its owner, who still serves it
whole; the control file in place) with the reason said once, never said answered and then lost,
and never taken with nothing left to answer it."""
import os
import subprocess
import sys
import tempfile

from runtime_e2e import PATIENCE, Runtime, check, read, wait_for, write

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402

# KB of address space: from below where the toolkit's module can be mapped at all to above where
# it comes up whole, through the range where it aborts or faults on the way.
LIMITS = list(range(36000, 49000, 1500))
# Lower, for the clipboard request: where the clipboard reader itself runs out as xclip's pieces of
# about a MiB come (its own room for them, or a piece's slice the display library holds), up to where
# the toolkit's module cannot be mapped.
READER_LIMITS = list(range(26000, 35000, 500))
REQUEST = b"REQUEST:ECHO;" + b"m" * (1024 * 1024 - 13)
# What the runtime or the toolkit says when memory runs out on the way.
SAID = ("TernvaleRT:", "GLib-ERROR", "MEMORY-ERROR", "GLib (")


def start_limited(rt, kib, args):
    errors = tempfile.TemporaryFile()
    command = ["/bin/sh", "-c", 'ulimit -v %d && exec "$0" "$@"' % kib, rt.exe, *args]
    proc = subprocess.Popen(command, env=rt.env(), cwd=rt.root, stdout=subprocess.DEVNULL, stderr=errors)
    return proc, errors


def said(errors):
    errors.seek(0)
    return errors.read().decode("utf-8", "replace")


def clipboard_request(kib):
    """None when the clipboard request came through as the rule says, else what went wrong."""
    rt = Runtime()
    try:
        with ClipboardTextOwner(REQUEST) as owner:
            proc, errors = start_limited(rt, kib, [os.path.join(rt.root, "reply.txt"), "ECHO;x"])
            try:
                proc.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                proc.kill()
                return "the runtime did not end"
            text = said(errors)
            if owner.proc.poll() is not None:  # the runtime took the clipboard: answered
                return None if proc.returncode == 0 else "the runtime took the clipboard and failed: %r" % text
            if "answered" in text:
                return "the request was said answered, and left with its owner: %r" % text[-300:]
            if not any(mark in text for mark in SAID):
                return "the request was left with its owner without a word (exit %r)" % proc.returncode
            if text.count("left with its owner") > 1 or text.count("could not be brought up") > 1:
                return "the reason was said more than once: %r" % text[-300:]
            # xclip drops a request that comes while it sends a transfer in pieces: the text is
            # read once the child that drains the one given up has ended.
            if not wait_for(lambda: not rt.processes()):
                return "a child of the runtime still runs"
            got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                 timeout=PATIENCE).stdout
            if got != REQUEST:
                return "the owner serves %d bytes of its %d afterwards" % (len(got), len(REQUEST))
            return None
    finally:
        rt.cleanup()


def poll_request(kib):
    """None when the poll request came through as the rule says, else what went wrong."""
    rt = Runtime()
    try:
        poll = os.path.join(rt.root, "poll.txt")
        command = "POLLFORCOMMAND:" + poll
        write(rt.control, command)
        proc, errors = start_limited(rt, kib, [])
        try:
            wait_for(lambda: proc.poll() is not None or read(rt.control) is None)
            if read(rt.control) is not None:  # never taken: the runtime ended first
                if not wait_for(lambda: proc.poll() is not None):
                    return "the runtime neither took the control file nor ended"
                if read(rt.control) != command:
                    return "the control file was changed: %r" % read(rt.control)
                text = said(errors)
                return None if any(mark in text for mark in SAID) else "the runtime ended without a word"
            write(poll, "REQUEST:ECHO;polled")
            if not wait_for(lambda: proc.poll() is not None or (read(poll) or "").startswith("RESPONSE:")):
                return "the poll request was not answered"
            if read(poll) != "RESPONSE:polled":
                return "the control file was taken, and the poll request left with nothing watching it (%r): %r" % (
                    proc.poll(), said(errors)[-300:])
            return None
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
    finally:
        rt.cleanup()


if __name__ == "__main__":
    from Xlib import display
    keeper = display.Display()  # the display server resets when its last client leaves
    for name, case, limits in (("a clipboard request", clipboard_request, READER_LIMITS + LIMITS),
                               ("a poll request", poll_request, LIMITS)):
        for kib in limits:
            wrong = case(kib)
            check(wrong is None, "%s under ulimit -v %d: %s" % (name, kib, wrong or "answered, or left where it was"))
