"""TernvaleRT and clipboards that are too large or never answer: a text over the channel's
limit is passed over without being read whole, the runtime's own largest reply is served whole
to programs that read it at the same time, and an owner that never answers holds up no request
and no QUIT, nor does one that answers in pieces without end, whatever their format, or one
that drips its answer a byte at a time."""
import os
import signal
import subprocess
import sys
import threading
import time

from runtime_e2e import (PATIENCE, ClipboardOwner, IncrOwner, Runtime, check, clip_set_text, clip_text, read,
                         run_cases, wait_for, wait_for_file, write)

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support")
sys.path.insert(0, SUPPORT)
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402
from peak_memory import high_water_kib  # noqa: E402

MIB = 1024 * 1024
LIMIT = 16 * MIB  # the channel's limit
MEMORY_BOUND = 24  # MiB that the runtime holds at most against any owner


def run_watching_peak(rt, args):
    """Runs the runtime to its end; returns its exit code and its peak resident size in MiB
    (its VmHWM, read until it ends; a runtime still running after PATIENCE is ended, None)."""
    rt.start(args)
    peak = 0
    end = time.monotonic() + PATIENCE
    while rt.proc.poll() is None and time.monotonic() < end:
        peak = max(peak, high_water_kib(rt.proc.pid))
        wait_for(lambda: rt.proc.poll() is not None, timeout=0.01, step=0.005)
    return rt.wait(timeout=0), peak / 1024.0


def large_texts_are_passed_over():
    # A request is read up to the limit before it shows itself too large (its owner announces
    # no size), and those 16 MiB are held meanwhile.
    for name, text, bound in [("plain text", b"a" * (100 * 1000 * 1000), MEMORY_BOUND),
                              ("a request", b"REQUEST:ECHO;" + b"b" * (100 * 1000 * 1000), 32)]:
        rt = Runtime()
        try:
            with ClipboardTextOwner(text):
                reply = os.path.join(rt.root, "reply.txt")
                code, peak = run_watching_peak(rt, [reply, "ECHO;x"])
            check(code == 0 and read(reply) == "x",
                  "100 MB of %s on the clipboard: the command line is answered" % name)
            check(peak <= bound, "and the runtime peaks at %.1f MiB (at most %d)" % (peak, bound))
        finally:
            rt.cleanup()


def read_clipboard(results, index):
    r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=PATIENCE)
    results[index] = r.stdout


def largest_reply_is_served():
    rt = Runtime()
    try:
        clip_set_text("")
        rt.start_keeping_running()
        echoed = b"y" * (LIMIT - 64)
        expected = b"RESPONSE:" + echoed
        with ClipboardTextOwner(b"REQUEST:ECHO;" + echoed):
            from Xlib import display
            d = display.Display()
            clipboard = d.intern_atom("CLIPBOARD")
            theirs = d.get_selection_owner(clipboard)
            check(wait_for(lambda: d.get_selection_owner(clipboard) != theirs), "the runtime puts its reply up")
            d.close()
        # Two programs read it at once, as a clipboard manager and the caller do.
        results = [None, None]
        readers = [threading.Thread(target=read_clipboard, args=(results, i)) for i in range(2)]
        for reader in readers:
            reader.start()
        for reader in readers:
            reader.join()
        for i, got in enumerate(results):
            check(got == expected,
                  "reader %d gets the 16 MiB - 64 byte reply whole (%d bytes)" % (i + 1, len(got or b"")))
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()


def largest_reply_is_handed_to_a_manager():
    """A runtime that ends after its answer hands its largest reply to a clipboard manager."""
    rt = Runtime()
    folder = os.path.join(rt.root, "manager")
    os.mkdir(folder)
    manager = subprocess.Popen(["/usr/bin/python3", os.path.join(SUPPORT, "clipboard_manager.py"), "keep", folder])
    try:
        check(wait_for(lambda: os.path.exists(os.path.join(folder, "ready"))), "the clipboard manager runs")
        echoed = b"y" * (LIMIT - 64)
        with ClipboardTextOwner(b"REQUEST:ECHO;" + echoed):
            check(rt.run() == 0, "the runtime answers the clipboard request and ends")
        kept = os.path.join(folder, "kept")
        check(wait_for(lambda: os.path.exists(kept)) and read(kept, "rb") == b"RESPONSE:" + echoed,
              "the clipboard manager keeps the 16 MiB - 64 byte reply whole")
    finally:
        with open(os.path.join(folder, "stop"), "w"):
            pass
        manager.wait(timeout=PATIENCE)
        rt.cleanup()


class SilentOwner:
    """Owns the clipboard and never answers a request for it."""

    def __init__(self):
        from Xlib import X, display
        self.d = display.Display()
        self.win = self.d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.win.set_selection_owner(self.d.intern_atom("CLIPBOARD"), X.CurrentTime)
        self.d.flush()

    def close(self):
        self.d.close()


def keep_running_answers_and_quits(rt, what):
    rt.start_keeping_running()
    write(rt.control, "REQUEST:ECHO;through the control file")
    check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:through the control file",
          "%s, a control-file request is answered" % what)
    write(rt.control, "REQUEST:QUIT")
    check(rt.wait() == 0, "%s, QUIT ends the runtime" % what)


def silent_owner_holds_nothing_up():
    owner = SilentOwner()
    rt = Runtime()
    try:
        reply = os.path.join(rt.root, "reply.txt")
        check(rt.run([reply, "ECHO;x"]) == 0 and read(reply) == "x",
              "with a silent owner, the command line is answered and the runtime ends")
        keep_running_answers_and_quits(rt, "with a silent owner")
    finally:
        rt.cleanup()
        owner.close()


class FloodOwner:
    """The native owner that answers by INCR and then replaces its piece without end: the text's,
    or with `targets` the list of targets' (in one-item 32-bit pieces); or, given `mode`
    (["shorten"] or ["shorten", "incr"]), the one that cuts its text short and gives it back by
    turns while it is read."""

    def __init__(self, targets=False, mode=()):
        program = os.path.join(os.environ.get("SUITE_BUILD", ""), "bin", "clipboard_flood_owner")
        self.proc = subprocess.Popen([program] + (["targets"] if targets else []) + list(mode), stdout=subprocess.PIPE)
        check(self.proc.stdout.readline() == b"ready\n", "the flooding owner owns the clipboard")

    def close(self):
        self.proc.kill()
        self.proc.wait()


def endless_and_dripping_owners():
    """Owners that answer by INCR without end (a one-byte piece replaced in a tight loop,
    format-32 pieces of the text or of the list of targets, or one byte every 0.9 s): the
    command line is answered and the runtime ends by itself (an unbounded read never ends;
    one flood ends it while the flood goes on), within the memory bound."""
    # Pieces whose items, held as longs, take a read past its limit (16 MiB for the text, 4 KiB
    # for the list of targets) without meeting it exactly.
    cases = [("an owner flooding one-byte pieces without waiting", None),
             ("format-32 text pieces without end", dict(serves="text", fmt=32, piece=12345)),
             ("format-32 TARGETS pieces without end", dict(serves="TARGETS", fmt=32, piece=1000)),
             ("a text dripped one byte every 0.9 s without end", dict(serves="text", fmt=8, piece=1, delay=0.9))]
    for name, owner_args in cases:
        owner = IncrOwner(**owner_args) if owner_args else FloodOwner()
        rt = Runtime()
        try:
            reply = os.path.join(rt.root, "reply.txt")
            started = time.monotonic()
            code, peak = run_watching_peak(rt, [reply, "ECHO;x"])
            took = time.monotonic() - started
            check(code == 0 and read(reply) == "x",
                  "%s: the command line is answered and the runtime ends (%r, after %.1f s)" % (name, code, took))
            check(peak <= MEMORY_BOUND, "%s: the runtime peaks at %.1f MiB (at most %d)" % (name, peak, MEMORY_BOUND))
            if not owner_args:
                check(owner.proc.poll() is None, "%s: the runtime ended while the owner still floods" % name)
        finally:
            rt.cleanup()
            owner.close()


def owner_cutting_its_text_short_while_read():
    """An owner that replaces its 200 KiB text (given whole, or as the piece of a transfer) with
    one byte and back by turns while it is read: a read in slices meets it cut short before a
    slice's start, which fails that read alone. Each command-line run is answered and ends well."""
    for mode in (["shorten"], ["shorten", "incr"]):
        for run in range(3):
            owner = FloodOwner(mode=mode)
            rt = Runtime()
            try:
                reply = os.path.join(rt.root, "reply.txt")
                code = rt.run([reply, "ECHO;x"])
                check(code == 0 and read(reply) == "x", "%s, run %d: the command line is answered and the runtime "
                      "ends well (exit %r)" % (" ".join(mode), run + 1, code))
            finally:
                rt.cleanup()
                owner.close()


def owner_deleting_its_pieces_while_read():
    """An owner that gives the first 200 KiB piece of its text request as asked, then writes each
    next piece and deletes it again at once, without end for two seconds: a piece the runtime
    keeps on the display server (past the first bytes it looks at) may be gone before it is
    moved, which fails that read alone. Each command-line run is answered and ends well."""
    for run in range(5):
        owner = FloodOwner(mode=["vanish"])
        rt = Runtime()
        try:
            reply = os.path.join(rt.root, "reply.txt")
            code = rt.run([reply, "ECHO;x"])
            check(code == 0 and read(reply) == "x", "vanish, run %d: the command line is answered and the runtime "
                  "ends well (exit %r)" % (run + 1, code))
        finally:
            rt.cleanup()
            owner.close()


def dripping_owner_holds_no_keep_running_runtime():
    owner = IncrOwner(serves="text", fmt=8, piece=1, delay=0.9)
    rt = Runtime()
    try:
        keep_running_answers_and_quits(rt, "with an owner dripping without end")
    finally:
        rt.cleanup()
        owner.close()


def targets_flood_beside_a_keep_running_runtime():
    """The list of targets flooded in one-item 32-bit pieces while a keep-running runtime scans:
    its memory stays within the bound over several scans, and it answers and quits."""
    rt = Runtime()
    try:
        clip_set_text("")
        rt.start_keeping_running()
        owner = FloodOwner(targets=True)
        try:
            peak = 0
            for i in range(3):  # each answer comes after a scan that met the flood
                write(rt.control, "REQUEST:ECHO;%d" % i)
                done = lambda: read(rt.control) == "RESPONSE:%d" % i
                while not done() and rt.alive():
                    peak = max(peak, high_water_kib(rt.proc.pid))
                    wait_for(done, timeout=0.01, step=0.005)
                check(done(), "with the list of targets flooded, control-file request %d is answered" % (i + 1))
            peak = max(peak, high_water_kib(rt.proc.pid)) / 1024.0
            check(peak <= MEMORY_BOUND, "the runtime peaks at %.1f MiB (at most %d)" % (peak, MEMORY_BOUND))
        finally:
            owner.close()
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()


def text_owner_still_serves_after_a_look():
    """A text that is no request is read only to its first bytes, and the rest of its transfer
    is asked for and dropped: xclip, which serves one reader at a time, still serves it whole to
    another program afterwards."""
    rt = Runtime()
    try:
        clip_set_text("")
        rt.start_keeping_running()
        text = b"u" * (2 * MIB)
        with ClipboardTextOwner(text):
            for i in range(2):  # the second answer comes after a scan that looked at the text
                write(rt.control, "REQUEST:ECHO;%d" % i)
                check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:%d" % i,
                      "with 2 MiB of text on the clipboard, control-file request %d is answered" % (i + 1))
            got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                 timeout=PATIENCE).stdout
            check(got == text, "xclip still serves its 2 MiB text whole (%d bytes)" % len(got))
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()


KEPT = 10.0  # seconds for which a text that is no request is not asked for again in one ownership


def text_is_asked_again_when_its_owner_may_have_changed_it():
    """A long text that is no request is not sent in full again at every scan while its owner
    keeps the clipboard: it is asked for again only after a few seconds (KEPT). A request that the
    same window then offers is answered: at once when it takes the clipboard anew, a few seconds
    later at most when it changes its text without taking the clipboard anew. One that takes it
    anew while its old text is being sent is asked again at the next look."""
    request = {"UTF8_STRING": b"REQUEST:ECHO;again"}
    for how in ("takes the clipboard anew", "changes its text in place", "takes the clipboard anew meanwhile"):
        rt = Runtime()
        owner = None
        try:
            clip_set_text("")
            rt.start_keeping_running()
            owner = PieceOwner({"UTF8_STRING": b"user text " + b"t" * (3 * MIB)}, piece=200 * 1024,
                               anew_when_asked=request if how.endswith("meanwhile") else None)
            if not how.endswith("meanwhile"):
                check(wait_for(lambda: len(owner.scans()) >= 4, timeout=PATIENCE),
                      "the runtime looks at the clipboard")
                asked = [when for when, what in owner.log if what == "UTF8_STRING"]
                most = 1 + int((owner.log[-1][0] - asked[0]) / KEPT)
                check(len(asked) <= most and owner.owns(), "a text that is no request is asked for %d times in %d"
                      " looks (%d at most)" % (len(asked), len(owner.scans()), most))
                if how == "takes the clipboard anew":
                    owner.take_anew(request)
                else:
                    owner.offer(request)
            check(wait_for(lambda: not owner.owns(), timeout=PATIENCE) and clip_text() == "RESPONSE:again",
                  "a request offered by the same window that %s is answered" % how)
            if how.endswith("meanwhile"):
                looks = [i for i, look in enumerate(owner.scans()) if any(w == "UTF8_STRING" for _, w in look)]
                check(looks[:2] == [looks[0], looks[0] + 1], "the text is asked again at the next look (%r)" % looks)
            write(rt.control, "REQUEST:QUIT")
            check(rt.wait() == 0, "QUIT ends the runtime")
        finally:
            if owner:
                owner.close()
            rt.cleanup()


def slowed_request_is_answered_later():
    """A 16 MiB text request from an owner that serves one reader at a time (as xclip does) and
    sends too slowly for the scan's time (a busy machine slows it so): the runtime gives the read
    up and drains the rest of the transfer, so that the owner is free again; once it sends at its
    usual pace, a later scan reads the request whole and answers it."""
    rt = Runtime()
    owner = None
    try:
        clip_set_text("")
        rt.start_keeping_running()
        text = b"REQUEST:ECHO;" + b"s" * (LIMIT - 13)
        owner = PieceOwner({"UTF8_STRING": text}, piece=200 * 1024, delay=0.3, one_reader=True)
        # 20 pieces sent 0.3 s apart take 6 s; the scan's time for the 3.9 MiB they hold is 3.5 s,
        # and its drain goes on for 10 s after it gave up: the owner is set free within them.
        check(wait_for(lambda: sum(1 for _, what in owner.log if what == "piece") >= 20),
              "the owner is asked for the rest of the transfer the scan gave up")
        owner.delay = 0.0
        check(wait_for(lambda: not owner.owns()) and clip_text() == "RESPONSE:" + "s" * (LIMIT - 13),
              "once the owner sends at its pace again, the request is answered")
    finally:
        if owner:
            owner.close()
        rt.cleanup()


class HeldInTurns:
    """Stops a process and lets it go on in turns (50 ms stopped, 20 ms running) while the
    block runs, so that it serves slowly; it runs on at the end."""

    def __init__(self, pid):
        self.pid = pid
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._turns)

    def _turns(self):
        while not self.done.is_set():
            os.kill(self.pid, signal.SIGSTOP)
            self.done.wait(0.05)
            os.kill(self.pid, signal.SIGCONT)
            self.done.wait(0.02)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.done.set()
        self.thread.join()
        os.kill(self.pid, signal.SIGCONT)

def text_owner_still_serves_after_a_command_line_run():
    """A command-line run that looked at a text that is no request ends at once; a child of it
    drains the rest of that text's transfer, however long, so that xclip is not left waiting
    for a reader that is gone, and serves its text whole once the child is gone. xclip is held
    up in turns, so that its transfer outlasts the run's answer. A text sent in one piece leaves
    no child."""
    for size in (100, LIMIT, 24 * MIB):
        rt = Runtime()
        try:
            text = b"u" * size
            with ClipboardTextOwner(text) as owner:
                reply = os.path.join(rt.root, "reply.txt")
                with HeldInTurns(owner.proc.pid):
                    code = rt.run([reply, "ECHO;x"])
                    left = rt.processes()
                check(code == 0 and read(reply) == "x",
                      "with %d bytes of text on the clipboard, the command line is answered" % size)
                if size == 100:
                    check(left == [], "a text sent in one piece leaves no child behind (%r)" % left)
                check(wait_for(lambda: not rt.processes()),
                      "the runtime's drain of %d bytes of text ends" % size)
                try:
                    got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                         timeout=PATIENCE).stdout
                except subprocess.TimeoutExpired:
                    got = b""
                check(owner.proc.poll() is None and got == text,
                      "xclip still serves its %d bytes of text whole after the run (%d bytes)" % (size, len(got)))
        finally:
            rt.cleanup()


def owner_listing_no_atom():
    owner = ClipboardOwner({"UTF8_STRING": b"text"})
    owner.targets[0x7FFFFFF0] = b""  # a number that names no atom, listed among its targets
    rt = Runtime()
    try:
        reply = os.path.join(rt.root, "reply.txt")
        check(rt.run([reply, "ECHO;x"]) == 0 and read(reply) == "x",
              "an owner that lists a number that is no atom among its targets does not end the runtime")
    finally:
        rt.cleanup()
        owner.close()


if __name__ == "__main__":
    # Held for the whole run: a display server that loses its last client resets, and would
    # drop a client that connects at that moment.
    from Xlib import display
    keeper = display.Display()
    run_cases([
        ("100 MB on the clipboard", large_texts_are_passed_over),
        ("the largest reply, read by two programs at once", largest_reply_is_served),
        ("the largest reply, handed to a clipboard manager at the end", largest_reply_is_handed_to_a_manager),
        ("a silent clipboard owner", silent_owner_holds_nothing_up),
        ("an owner listing no atom", owner_listing_no_atom),
        ("owners answering in pieces without end, or dripping", endless_and_dripping_owners),
        ("an owner cutting its text short while it is read", owner_cutting_its_text_short_while_read),
        ("an owner deleting each piece again while it is read", owner_deleting_its_pieces_while_read),
        ("a dripping owner and a keep-running runtime", dripping_owner_holds_no_keep_running_runtime),
        ("the list of targets flooded beside a keep-running runtime", targets_flood_beside_a_keep_running_runtime),
        ("a text owner still serves after the runtime looked at its text", text_owner_still_serves_after_a_look),
        ("a request sent too slowly for the scan, then at its pace", slowed_request_is_answered_later),
        ("a text is asked for again when its owner may have changed it",
         text_is_asked_again_when_its_owner_may_have_changed_it),
        ("a text owner still serves after a command-line run", text_owner_still_serves_after_a_command_line_run),
    ])
