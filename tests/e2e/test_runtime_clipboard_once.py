"""A clipboard request runs once, whatever its owner says and however many runtimes share the
display. Each request is a RUN of a program that writes down which runtime ran it.

- An owner that gives a time for its take of the clipboard that is not its take's (5 s before it,
  or far off): a keep-running runtime started beside it, and three one-shot starts, never run its
  request more than once; one that cannot place the reply where it found the request runs it not
  at all and says why, once. Owners that give none (0), or never answer, are answered once.
- Two keep-running runtimes on one display, the second run by this user or another: each request
  runs once, in the first; the second says once that it leaves the clipboard to the first, and
  carries the requests once the first quits.
  Beside a one-shot runtime, which scans once, a keep-running one carries them."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_once import (LEFT_TO_ANOTHER, REFUSED, RUNTIME_HOLDER, Counter, OtherUserRuntime, Said,  # noqa: E402
                            keep_running, owner_kw, quit_runtime)
from runtime_e2e import RAW_PREFIX, Runtime, check, clip_get, clip_set_text, wait_for, wait_for_file, write  # noqa: E402

TVRI, TVRO = RAW_PREFIX + "TVRI", RAW_PREFIX + "TVRO"
PIECE = 200 * 1024
PICTURE = b"\x89PNG" + b"p" * (5 * PIECE)  # six pieces
LOOKS = 5  # looks at an owner after which a request left with it is taken as left for good


def settled(rt):
    """Waits until the runtime is between scans: a control-file request is answered."""
    write(rt.control, "REQUEST:ECHO;settled")
    return wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:settled"


def once_or_said(kind, runs, owner, answered, said_count, how):
    """The rule for one request: it ran once, its reply placed where it was found (`answered`), or
    it never ran, left with its owner, and the runtime said why once. An owner that gives no time,
    or never answers, is answered."""
    held = "a reply" if answered else "no reply"
    if len(runs) == 1 and answered and said_count == 0:
        return
    if kind in ("past", "far") and not runs and owner.owns() and said_count == 1:
        return
    check(False, "%s, TIMESTAMP %s: ran %d times, %s (the clipboard holds %r), the reason said %d times" % (
        how, kind, len(runs), "answered" if answered else "not answered", held, said_count))


def lying_owner_keep_running(kind):
    rt = Runtime()
    counter = Counter(rt.root)
    owner = PieceOwner({"UTF8_STRING": ("REQUEST:" + counter.request()).encode()}, **owner_kw(kind))
    try:
        said = keep_running(rt)
        wait_for(lambda: not owner.owns() or len(owner.scans()) >= LOOKS)
        check(settled(rt) and settled(rt), "the runtime answers its control file")
        looks = len(owner.scans())
        answered = not owner.owns() and clip_get("UTF8_STRING") == b"RESPONSE:Done"
        quit_runtime(rt, said)
        once_or_said(kind, counter.runs(), owner, answered, said.count(REFUSED),
                     "a keep-running runtime (%d looks)" % looks)
    finally:
        owner.close()
        rt.cleanup()
    check(True, "TIMESTAMP %s beside a keep-running runtime: the request ran once, or never and said why" % kind)


def lying_owner_one_shot(kind, starts=3):
    """One-shot starts: each looks once; one that cannot answer stays until its no-activity timer,
    so it is ended once it said why (or, having run the request, it ends itself)."""
    rt = Runtime()
    counter = Counter(rt.root)
    owner = PieceOwner({"UTF8_STRING": ("REQUEST:" + counter.request()).encode()}, **owner_kw(kind))
    try:
        for i in range(starts):
            before = len(counter.runs())
            rt.start()
            said = Said(rt)
            wait_for(lambda: rt.proc.poll() is not None or said.count(REFUSED) > 0)
            rt.stop()
            said.ended()
            # One that answered placed its reply, and ended about 100 ms later: the owner lost the
            # clipboard to it.
            once_or_said(kind, counter.runs()[before:], owner, not owner.owns(), said.count(REFUSED),
                         "one-shot start %d" % (i + 1))
            if not owner.owns():
                break  # answered: the clipboard holds the reply, no request any more
        runs = len(counter.runs())
    finally:
        owner.close()
        rt.cleanup()
    check(runs <= 1, "TIMESTAMP %s: %d one-shot starts ran the request %d times" % (kind, starts, runs))


def request_runs_once(counter, expected_home, runtimes, what):
    """Offers one RUN request on the clipboard, as TVRI data beside a picture sent slowly in pieces:
    two runtimes that both read it read it side by side, and finish together. It must run once, in
    the runtime of that home."""
    before = len(counter.runs())
    owner = PieceOwner({TVRI: counter.request().encode(), "UTF8_STRING": b"kept", "image/png": PICTURE},
                       piece=PIECE, delay=0.1)
    try:
        check(wait_for(lambda: clip_get(TVRO) == b"Done"), "%s: the request is answered" % what)
        for rt in runtimes:
            check(settled(rt) and settled(rt), "%s: each runtime answers its control file" % what)
    finally:
        owner.close()
    runs = counter.runs()[before:]
    check(runs == [expected_home], "%s: the request ran once, in %s (ran in %r)" % (what, expected_home, runs))


def two_runtimes(second_kind=Runtime):
    """The second run by this test's user, or by another."""
    first, second = Runtime(), second_kind()
    counter = Counter()
    try:
        clip_set_text("")
        said_first = keep_running(first)
        request_runs_once(counter, first.home, [first], "one runtime")
        said_second = keep_running(second)
        for i in range(3):
            request_runs_once(counter, first.home, [first, second], "two runtimes, request %d" % (i + 1))
        check(said_second.wait(LEFT_TO_ANOTHER), "the second runtime says it leaves the clipboard to the first")
        check(quit_runtime(first, said_first) == 0, "the first runtime quits")
        request_runs_once(counter, second.home, [second], "the first runtime gone")
        quit_runtime(second, said_second)
        check(said_second.count(LEFT_TO_ANOTHER) == 1, "the second runtime said once that it leaves the clipboard "
              "(said %d times)" % said_second.count(LEFT_TO_ANOTHER))
        check(said_first.count(LEFT_TO_ANOTHER) == 0, "the first runtime never left it")
        check(said_second.count(RUNTIME_HOLDER) == 1, "the holder is said as the window names itself")
    finally:
        first.cleanup()
        second.cleanup()
        counter.cleanup()


def one_shot_beside_keep_running():
    """A one-shot runtime scans once and then only waits for its no-activity timer: a keep-running
    runtime started beside it carries the clipboard's requests."""
    once, keep = Runtime(), Runtime()
    counter = Counter(once.root)
    try:
        plain = PieceOwner({"UTF8_STRING": b"no request"})
        try:
            once.start()
            said_once = Said(once)
            check(wait_for(lambda: plain.scans()), "the one-shot runtime looks at the clipboard")
        finally:
            plain.close()
        said_keep = keep_running(keep)
        request_runs_once(counter, keep.home, [keep], "beside a one-shot runtime")
        check(once.alive(), "the one-shot runtime still waits")
        quit_runtime(keep, said_keep)
        once.stop()
        said_once.ended()
    finally:
        once.cleanup()
        keep.cleanup()


if __name__ == "__main__":
    from Xlib import display
    keeper = display.Display()  # the display server resets when its last client leaves
    only = sys.argv[1:]  # "keep", "one-shot" or "two" to try those alone
    if not only or "keep" in only:
        for kind in ("past", "far", "zero", "never"):
            lying_owner_keep_running(kind)
    if not only or "one-shot" in only:
        for kind in ("past", "zero"):
            lying_owner_one_shot(kind)
    if not only or "two" in only:
        two_runtimes()
        two_runtimes(OtherUserRuntime)
        one_shot_beside_keep_running()
