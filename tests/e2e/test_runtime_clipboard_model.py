"""The clipboard scan of a keep-running TernvaleRT against a model, with real X owners that the
test drives: random targets and sizes (a limit and one past it among them), paces, text and
TVRI requests, floods, drips, and owners that quit once the runtime takes the clipboard.

An owner may copy again at any point of a look (right after it answered the list of targets, the
text, the TVRI request, the picture or the RTF data, or when the first piece of a transfer is
asked for), from the same window or from another program's: the model's rule is that a copy made
after the runtime read the clipboard is what the clipboard holds at the end, and no reply built
from the older copy replaces it.

After each owner the test checks what a peer sees against the model: an answered owner's
clipboard holds every target put back whole beside the replies, an owner left alone still owns
its clipboard, each request is answered once (HTTPGET requests counted by a local server), and
each look at the owner asks every target at most once and ends within the scan's time. The
last owner serves one reader at a time, as xclip does, with a text that the runtime leaves
with it: once the runtime has looked at it, QUIT ends the runtime, and once the runtime and
any child of it are gone, the owner answers another program with its text whole.

Requests are also counted as a program that RUN starts writes them down: beside owners answering
TIMESTAMP with a time in the past, none, one far off, their take's own or never, started before the
runtime (which then knows the take's time only by the owner's word), each request runs once with
its reply where it was found, or never, its reason said once; two keep-running runtimes on one
display run each request once, in one of them, the other saying once that it leaves the clipboard,
and the survivor carries the requests once the carrier quits; while a client that is no runtime holds
the carrier selection, no request runs, each runtime saying once whom it leaves the clipboard to, and
once that client lets go each request runs once, in one of them.

    CLIP_MODEL_SEED=<n>   the seed (printed; the time by default)
    CLIP_MODEL_STEPS=<n>  owners per run (5 by default; more for a longer run on demand)
    CLIP_MODEL_INSTANT=<n>  text requests copied over at the instant the runtime places its reply
                          (10 by default)
    CLIP_MODEL_STAMPED=<n>  command-line runs whose owner copies again with a time of its own:
                          older or the same as its take, between its take and the runtime's
                          connection, or the current time (6 by default)
    CLIP_MODEL_KINDS=<n>  runtimes started beside an owner answering TIMESTAMP with a time in the past,
                          none, one far off, its take's own or never (4 by default), each counting how
                          often the request's program ran
    CLIP_MODEL_TWO=<n>    rounds of two keep-running runtimes on one display (1 by default)
    CLIP_MODEL_ONLY=instant|stamped|gap|memory|kinds|two|finishing  to try those runs (or the case of a copy
                          stamped in the gap) alone
    CLIP_MODEL_MEMORY=<n> command-line runs under an address-space limit beside an owner serving one
                          reader at a time (3 by default)
    CLIP_MODEL_FINISHING=<n> command-line runs beside a text request of a size about the scan's limit
                          (3 by default)

A difference is shrunk to the shortest sequence of owners that still shows it, and printed
as a case ready for CASES below."""
import http.server
import os
import random
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_text_owner import ClipboardTextOwner  # noqa: E402
from clipboard_once import (KINDS, LEFT_TO_ANOTHER, REFUSED, RUNTIME_HOLDER, Counter, Said, Squatter, owner_kw,  # noqa: E402
                            server_time, serves_whole)
from runtime_e2e import PATIENCE, RAW_PREFIX, Runtime, check, clip_get, clip_set_text, wait_for, wait_for_file, write

MIB = 1024 * 1024
LIMIT = 16 * MIB  # the bytes that one scan reads, all targets together
BUDGET = 2.5  # seconds that one scan's reads take, from the first, and
EARNED = 0.25  # seconds more for every MiB they receive
SLACK = 1.5  # what a look may run past the budget before the owner notes it (its own delays)
DRAIN = 10.0  # seconds that the rest of a text given up after its first bytes is drained at most
PIECE = 200 * 1024
TVRI, TVRO, RTF = RAW_PREFIX + "TVRI", RAW_PREFIX + "TVRO", RAW_PREFIX + "RTF%20"
NEWER = b"NEWER copy, made after the runtime read the clipboard"
# Where in a look an owner copies again: right after answering one of these, or at the first piece.
RETAKE_POINTS = ["TARGETS", "UTF8_STRING", TVRI, "image/png", RTF, "piece"]


class Hits(http.server.BaseHTTPRequestHandler):
    counts = {}

    def do_GET(self):
        Hits.counts[self.path] = Hits.counts.get(self.path, 0) + 1
        body = ("got " + self.path).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


SERVER = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Hits)
threading.Thread(target=SERVER.serve_forever, daemon=True).start()
BASE = "http://127.0.0.1:%d" % SERVER.server_address[1]


# ------------------------------------------------------------------ the model
def body(size):
    """size bytes in which every piece of a transfer differs from the next and from the one before
    (a cycle of 37 bytes, no divisor of any piece size used here), so a reply made of the request's
    pieces in another order, or with one missing or doubled, is no echo of it."""
    cycle = b"abcdefghijklmnopqrstuvwxyz0123456789-"
    return (cycle * (size // len(cycle) + 1))[:size]


def content(step):
    """The targets the owner offers, {name: bytes}, and the requests' ids."""
    n = step["id"]
    targets = {}
    if step["text"] == "request":
        targets["UTF8_STRING"] = ("REQUEST:HTTPGET;%s/text%d;5" % (BASE, n)).encode()
    elif step["text"] == "echo":
        targets["UTF8_STRING"] = b"REQUEST:ECHO;" + body(step["text_size"])
    elif step["text"] == "plain":
        targets["UTF8_STRING"] = b"user text " + b"t" * step["text_size"]
    if step["tvri"]:
        targets[TVRI] = ("HTTPGET;%s/tvri%d;5" % (BASE, n)).encode()
    if step["rtf"]:
        targets[RTF] = b"{\\rtf1 kept}"
    if step["html"]:
        targets["text/html"] = b"<b>not put back</b>"
    if step["png"] is not None:
        size = step["png"]
        if size in ("fill", "fill+1"):  # what is left of the limit, and one past it
            size = LIMIT - sum(len(v) for k, v in targets.items() if k != "text/html") + (size == "fill+1")
        targets["image/png"] = b"\x89PNG" + b"p" * (max(size, 4) - 4)
    return targets


def readable(step, name, data):
    """True when the owner gives the target's content whole within the scan's bounds."""
    if name in (step["flood"], step["drip"]):
        return False
    # A slow owner sends a piece every 0.3 s: two pieces fit well within the scan's time, the
    # sixteen of 3 MiB do not.
    return len(data) <= 2 * PIECE or step["pace"] == "fast"


def model(step):
    """What a peer sees after the scans: None (the owner keeps its clipboard), or the
    clipboard's targets {name: bytes} that the runtime offers."""
    targets = content(step)
    if step["flood"] == "TARGETS":
        return None
    if TVRI in targets and step.get("wide") in targets:  # offered in a form that is not kept
        return None
    if not step.get("lists", True):  # nothing is known to be offered but the text
        targets = {k: v for k, v in targets.items() if k == "UTF8_STRING"}
    text = targets.get("UTF8_STRING")
    text_request = (text is not None and text.startswith(b"REQUEST:") and len(text) <= LIMIT
                    and readable(step, "UTF8_STRING", text))
    n = step["id"]
    if TVRI in targets:
        kept = {k: v for k, v in targets.items() if k in ("UTF8_STRING", "image/png", RTF)}
        if step["flood"] == "image/png":  # offered, and never sent whole
            kept["image/png"] = b""
        read = sum(len(v) for v in kept.values()) + len(targets[TVRI])
        if read > LIMIT or not all(readable(step, k, v) for k, v in kept.items()):
            return None
        out = dict(kept)
        out[TVRO] = ("got /tvri%d" % n).encode()
        if text_request:
            out["UTF8_STRING"] = reply_text(text, n)
        return out
    if text_request:
        return {"UTF8_STRING": reply_text(text, n)}
    return None


def reply_text(text, n):
    if text.startswith(b"REQUEST:HTTPGET"):
        return ("RESPONSE:got /text%d" % n).encode()
    return b"RESPONSE:" + text[len(b"REQUEST:ECHO;"):]


def expected_hits(step, seen):
    n = step["id"]
    out = {"/tvri%d" % n: 0, "/text%d" % n: 0}
    if seen is not None:
        if TVRO in seen:
            out["/tvri%d" % n] = 1
        if step["text"] == "request" and seen.get("UTF8_STRING", b"").startswith(b"RESPONSE:"):
            out["/text%d" % n] = 1
    return out


# ------------------------------------------------------------------ the generator
def random_step(rng, n):
    step = {
        "id": n,
        "text": rng.choice([None, "plain", "plain", "request", "request", "echo"]),
        "text_size": rng.choice([0, 10, PIECE, PIECE + 1, 3 * MIB, LIMIT - 13, LIMIT + 1]),
        "tvri": rng.random() < 0.6,
        "png": rng.choice([None, None, 100, 6 * MIB, "fill", "fill+1", 20 * MIB]),
        "rtf": rng.random() < 0.3,
        "html": rng.random() < 0.3,
        "pace": rng.choice(["fast", "fast", "fast", "slow"]),
        "announce": rng.random() < 0.7,
        "flood": rng.choice([None] * 6 + ["TARGETS", "image/png"]),
        "drip": rng.choice([None] * 6 + ["UTF8_STRING"]),
        "quit": rng.random() < 0.4,
        "lists": rng.random() < 0.85,
        "retake": (rng.choice(RETAKE_POINTS), rng.choice(["same", "other"])) if rng.random() < 0.35 else None,
    }
    if step["drip"] == "UTF8_STRING" and step["text"] is None:
        step["text"] = "plain"
    return step


def random_end(rng, n):
    """The last owner: one reader at a time, a text that the runtime leaves with it (one that is
    no request, or a request past the scan's bytes), sent in pieces of unannounced size."""
    if rng.random() < 0.3:
        return step(n, text="echo", text_size=rng.choice([LIMIT - 12, 24 * MIB]), one_reader=True)
    return step(n, text="plain", one_reader=True,
                text_size=rng.choice([0, PIECE - 10, PIECE, 3 * MIB, LIMIT - 10, LIMIT, 24 * MIB]))


# ------------------------------------------------------------------ the real thing
def settled(rt):
    """Waits until the runtime is between scans: a control-file request is answered."""
    write(rt.control, "REQUEST:ECHO;settled")
    return wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:settled"


def drained(step):
    """True when the runtime may give a transfer up once it started and drain the rest: the owner's
    text at its first bytes, or any content past the scan's bytes or past its time (a flood, a drip, a
    slow owner). The pieces it asks for after that are no part of the look's time."""
    targets = content(step)
    if step["flood"] or step["drip"]:
        return True
    if sum(len(data) for data in targets.values()) > LIMIT:
        return True
    if any(not readable(step, name, data) for name, data in targets.items()):
        return True
    text = targets.get("UTF8_STRING", b"")
    if TVRI in targets and step.get("lists", True):  # the text is read whole, to be put back
        return False
    return not text.startswith(b"REQUEST:")


def looks_within_bounds(owner, step):
    """None, or what a look at the owner did wrong."""
    targets = content(step)
    for look in owner.scans():
        names = [what for _, what in look if what != "piece"]
        twice = {n for n in names if names.count(n) > 1}
        if twice:
            return "a look asked for %s more than once (%r)" % (sorted(twice), names)
        asked = [when for when, what in look if what != "piece"]
        span = look[-1][0] - look[0][0]
        # At most what the look's reads could have earned: the content it asked for, up to its bytes.
        budget = BUDGET + EARNED * min(sum(len(targets.get(n, b"")) for n in names), LIMIT) / MIB
        # A text given up is drained for DRAIN more at most, from when it was given up.
        if asked[-1] - look[0][0] > budget + SLACK or span > budget + (DRAIN if drained(step) else 0) + SLACK:
            return "a look took %.1f s (%r)" % (span, names)
    return None


QUERY = None  # a connection of the test's own, to ask the display server


def clipboard_owner():
    """The window that owns the clipboard now, as the display server says."""
    global QUERY
    if QUERY is None:
        from Xlib import display
        QUERY = display.Display()
    owner = QUERY.get_selection_owner(QUERY.intern_atom("CLIPBOARD"))
    return getattr(owner, "id", owner)  # X.NONE when nobody owns it


def after_copying_again(rt, owner):
    """None when the copy made after the read is what the clipboard holds once the runtime has
    ended the look that read the older one (a control-file request answered after it), else the
    difference."""
    if not settled(rt) or not settled(rt):
        return "the runtime does not answer its control file"
    holder = owner.successor or owner
    if clipboard_owner() != holder.win.id:
        return "the runtime took the clipboard from the copy made after its read"
    got = clip_get("UTF8_STRING")
    listed = clip_get("TARGETS")
    if got != NEWER or TVRO.encode() in (listed or b""):
        return "the clipboard holds %r (TVRO %s), the model the copy made after the read" % (
            (got or b"")[:40], "offered" if TVRO.encode() in (listed or b"") else "not offered")
    return None


def run_step(rt, step):
    """None when the runtime agrees with the model, else the difference."""
    expected = model(step)
    targets = content(step)
    retake = step.get("retake")
    owner = PieceOwner(targets, piece=PIECE, delay=0.3 if step["pace"] == "slow" else 0.0,
                       announce=step["announce"], flood=[step["flood"]] if step["flood"] else [],
                       drip=[step["drip"]] if step["drip"] else [], quit_on_loss=step["quit"],
                       lists=step.get("lists", True), wide=[step["wide"]] if step.get("wide") else [],
                       retake=(retake[0], retake[1], {"UTF8_STRING": NEWER}) if retake else None)
    try:
        # A copy made after the read: whatever the older copy held, the newer one stays.
        if retake:
            done = (lambda: len(owner.scans()) >= 2) if expected is None else (lambda: not owner.owns())
            wait_for(lambda: owner.retook.is_set() or done(), timeout=PATIENCE)
            if owner.retook.is_set():
                return after_copying_again(rt, owner)
        if expected is None:
            # Two looks begun: the first has ended; the runtime has not taken the clipboard.
            wait_for(lambda: len(owner.scans()) >= 2 or not owner.owns(), timeout=PATIENCE)
            if not owner.owns():
                return "the runtime took the clipboard, the model leaves it with its owner"
            if len(owner.scans()) < 2:
                return "the runtime did not look at the clipboard twice"
            seen = None
        else:
            if not wait_for(lambda: not owner.owns(), timeout=PATIENCE):
                return "the runtime left the clipboard with its owner, the model answers it"
            # The runtime takes the clipboard before it carries a request, and places the replies
            # once the scan has carried them all: it answers its control file after that scan.
            if not settled(rt):
                return "the runtime does not answer its control file"
            listed = clip_get("TARGETS")
            listed = [] if listed is None else listed.decode().split()
            seen = {}
            for name in ("UTF8_STRING", "image/png", RTF, TVRO, TVRI, "text/html"):
                if name in listed:
                    seen[name] = clip_get(name)
            if seen != expected:
                return "the clipboard holds %s, the model %s" % (summary(seen), summary(expected))
        wrong = looks_within_bounds(owner, step)
        if wrong:
            return wrong
        if retake and owner.retook.is_set():
            return "the owner copied again after the runtime had ended its look: %s" % summary(seen)
        for path, count in expected_hits(step, seen).items():
            if Hits.counts.get(path, 0) != count:
                return "%s was asked %d times, the model %d" % (path, Hits.counts.get(path, 0), count)
        return None
    finally:
        owner.close()


def run_end(rt, step):
    """None when an owner serving one reader at a time answers again after the runtime ends,
    else the difference."""
    text = content(step)["UTF8_STRING"]
    owner = PieceOwner({"UTF8_STRING": text}, piece=PIECE, announce=False, one_reader=True)
    try:
        if not wait_for(lambda: any(what == "UTF8_STRING" for _, what in owner.log), timeout=PATIENCE):
            return "the runtime did not look at the text"
        write(rt.control, "REQUEST:QUIT")
        if rt.wait() != 0:
            return "QUIT did not end the runtime"
        if not wait_for(lambda: not rt.processes(), timeout=PATIENCE):
            return "a child of the runtime still runs"
        if not owner.owns():
            return "the runtime took the clipboard, the model leaves it with its owner"
        return serves_whole(text)
    finally:
        owner.close()


def summary(targets):
    if targets is None:
        return "nothing (left with its owner)"
    return "{%s}" % ", ".join("%s: %d bytes %r" % (k, len(v or b""), (v or b"")[:24]) for k, v in sorted(targets.items()))


LAST_RUN = {}


def run_sequence(steps):
    """(index, difference) of the first step that differs, or None."""
    rt = Runtime()
    end = [s for s in steps[-1:] if s.get("one_reader")]
    try:
        clip_set_text("")
        rt.start_keeping_running()
        for i, step in enumerate(steps[:len(steps) - len(end)]):
            print("owner %d" % step["id"], flush=True)
            if not settled(rt):
                return i, "the runtime does not answer its control file"
            wrong = run_step(rt, step)
            if wrong:
                return i, wrong
        # No request runs again later.
        if not settled(rt) or not settled(rt):
            return len(steps), "the runtime does not answer its control file"
        for path, count in Hits.counts.items():
            if count != 1:
                return len(steps), "%s was asked %d times in all" % (path, count)
        wrong = end and run_end(rt, end[0])
        return (len(steps) - 1, wrong) if wrong else None
    finally:
        end_run(rt)


def end_run(rt):
    """Ends a run's runtime (QUIT while it lives), keeping what it said for a failure's report."""
    if rt.alive():
        write(rt.control, "REQUEST:QUIT")
        rt.wait()
    LAST_RUN["stderr"] = getattr(rt, "stderr", "")
    rt.cleanup()


def shrink(steps):
    """Drops steps while the sequence still differs."""
    i = 0
    while i < len(steps):
        fewer = steps[:i] + steps[i + 1:]
        Hits.counts.clear()
        if fewer and run_sequence(fewer):
            steps = fewer
        else:
            i += 1
    return steps


# ------------------------------------------------------------------ cases found and asked for
def step(n, **kw):
    s = dict(id=n, text=None, text_size=0, tvri=False, png=None, rtf=False, html=False, pace="fast",
             announce=True, flood=None, drip=None, quit=False, lists=True, wide=None, one_reader=False,
             retake=None)
    s.update(kw)
    return s


CASES = [
    ("a 20 MiB picture beside TVRI, the owner quitting on loss: left with its owner",
     [step(1, text="plain", text_size=0, tvri=True, png=20 * MIB, quit=True)]),
    ("an 8 MiB picture beside TVRI: put back whole", [step(2, text="plain", tvri=True, png=8 * MIB, quit=True)]),
    ("a 20 MiB text beside TVRI: left with its owner", [step(3, text="plain", text_size=20 * MIB, tvri=True)]),
    ("a text request and a TVRI request in one owner: both answered",
     [step(4, text="request", tvri=True, rtf=True, png=100)]),
    ("the picture filling the limit, and one past it",
     [step(5, text="plain", tvri=True, png="fill"), step(6, text="plain", tvri=True, png="fill+1")]),
    ("an owner that lists no targets: its text request answered, its TVRI unseen",
     [step(9, text="request", tvri=True, png=100, lists=False)]),
    # Found by the model: the text filled the scan's bytes, so the TVRI request beside it was not
    # read, and answering the text took the clipboard and the TVRI request with it.
    ("a 16 MiB text request beside TVRI, filling the scan's bytes: left with its owner",
     [step(10, text="echo", text_size=LIMIT - 13, tvri=True, png="fill", announce=False)]),
    # Found by the model: a slow text request in two pieces is read whole within the scan's time.
    ("a text request one byte past a piece, sent slowly: answered",
     [step(15, text="echo", text_size=PIECE + 1, png=6 * MIB, pace="slow", announce=False)]),
    # Found by the attack on the change: a target sent as 16- or 32-bit items was dropped when
    # the runtime put the clipboard back after a TVRI answer.
    ("a picture, an RTF, a text or a TVRI request sent as 32-bit items beside TVRI: left with its owner",
     [step(11, text="plain", tvri=True, png=100, wide="image/png"),
      step(12, text="plain", tvri=True, rtf=True, wide=RTF),
      step(13, text="plain", tvri=True, wide="UTF8_STRING"),
      step(14, text="request", tvri=True, wide=TVRI)]),
    # Found at the attack on the runtime: the ownership was compared by its window alone, so a
    # copy made by the window that offered the request was overwritten by the reply.
    ("a picture sent in pieces beside TVRI, the same window copying again while it is read: the newer "
     "copy stays", [step(17, text="plain", text_size=10, tvri=True, png=MIB, retake=("piece", "same"))]),
    ("a text request, its window copying again right after serving it: the newer copy stays",
     [step(18, text="echo", text_size=10, retake=("UTF8_STRING", "same"))]),
    ("a text request, another program copying right after it was served: the newer copy stays",
     [step(19, text="echo", text_size=10, retake=("UTF8_STRING", "other"))]),
    # Found by the model: the ownership was noted before the look's first read, while nobody owned
    # the clipboard (the owner before had quit); the next owner took it as the look began, so its
    # replies were dropped and its requests answered again at the next look.
    ("a request offered as a look begins on a clipboard nobody owns: answered once",
     [step(20, text="echo", text_size=PIECE + 1, png=20 * MIB, pace="slow", drip="UTF8_STRING", quit=True),
      step(21, text="request", text_size=10, tvri=True, rtf=True, html=True)]),
    ("a flood of one-item TARGETS pieces, then an ordinary request",
     [step(7, text="request", flood="TARGETS"), step(8, text="request")]),
    # Found by the model: a piece of a flooded picture replaced before it was kept on the server
    # had the picture read as nothing, and the request answered without it.
    ("a flooded picture beside TVRI, in pieces of no announced size: left with its owner",
     [step(22, tvri=True, png=20 * MIB, pace="slow", announce=False, flood="image/png", quit=True)]),
    # Found while the model was extended: a text request past the scan's bytes was given up
    # midway, and an owner serving one reader at a time answered nobody after the runtime ended.
    # (Last: the runtime ends with it.)
    ("a text request past the scan's bytes, from an owner serving one reader at a time: answered "
     "again after the runtime ends", [step(16, text="echo", text_size=LIMIT - 12, one_reader=True)]),
]


def run_cases():
    """The cases one after the other beside one runtime; a difference names its case."""
    steps = [s for _, case in CASES for s in case]
    names = [name for name, case in CASES for _ in case]
    print("--- %d cases beside one runtime" % len(CASES), flush=True)
    Hits.counts.clear()
    found = run_sequence(steps)
    if found is not None:
        index, difference = found
        print("the runtime said: %s" % LAST_RUN.get("stderr", "")[-2000:], flush=True)
        check(False, "%s: %s" % (names[min(index, len(names) - 1)], difference))
    for name, _ in CASES:
        check(True, name)
    check("TVRI left with the clipboard's owner" in LAST_RUN.get("stderr", ""),
          "a TVRI request left with its owner is reported on standard error")


def drops(rt):
    """How many times the runtime said it dropped its replies for a newer copy."""
    try:
        with open(rt.log, encoding="utf-8", errors="replace") as f:
            return f.read().count("Replies dropped")
    except OSError:
        return 0


def run_instant(seed):
    """Text requests whose window copies again right after serving the read, timed to land at the
    instant the runtime places its reply. The time from serving the read to the runtime's taking the
    clipboard is learned from two requests answered plainly; then each copy comes later when the
    runtime dropped its reply for the copy before (it came too early to land there) and earlier
    when it did not, so that the copies close in on the instant of the taking. Whenever the copy
    lands, it is what the clipboard holds at the end."""
    rounds = int(os.environ.get("CLIP_MODEL_INSTANT", "10"))
    rng = random.Random(seed)
    rt = Runtime()
    try:
        clip_set_text("")
        rt.start_keeping_running()
        taken_after = []
        for i in range(2):
            owner = PieceOwner({"UTF8_STRING": b"REQUEST:ECHO;learn%d" % i})
            try:
                if not wait_for(lambda: not owner.owns(), timeout=PATIENCE) or owner.lost_at is None:
                    return "a plain text request was not answered"
                served = [when for when, what in owner.log if what == "UTF8_STRING"]
                taken_after.append(owner.lost_at - served[-1])
            finally:
                owner.close()
        delay = min(taken_after) * 0.8
        print("the runtime takes the clipboard %.2f ms after the read is served" % (min(taken_after) * 1000),
              flush=True)
        for i in range(rounds):
            before = drops(rt)
            owner = PieceOwner({"UTF8_STRING": b"REQUEST:ECHO;instant%d" % i},
                               retake=("UTF8_STRING", "same", {"UTF8_STRING": NEWER}), retake_delay=delay)
            try:
                if not wait_for(owner.retook.is_set, timeout=PATIENCE):
                    return "the runtime did not read the text request"
                wrong = after_copying_again(rt, owner)
                if wrong:
                    return "a copy %.2f ms after the read was served: %s" % (delay * 1000, wrong)
            finally:
                owner.close()
            early = drops(rt) > before
            delay = max(0.0, delay * rng.uniform(1.05, 1.3) if early else delay * rng.uniform(0.75, 0.95))
        return None
    finally:
        end_run(rt)



# ------------------------------------------------------------------ copies that carry their own time
# How an owner takes the clipboard: with an explicit server time that it answers TIMESTAMP with
# ("stamped", as toolkits do), with the current time, answering TIMESTAMP with 0 ("current"), or
# with an explicit time, answering no TIMESTAMP ("silent").
TAKES = ["stamped", "stamped", "current", "silent"]
# The time its copy made after the read carries: older than its own take (the server ignores that
# copy), its own take's time, a time between its take and the runtime's connection ("gap", the
# runtime having had no report of the clipboard's ownership yet), or the current time.
RESTAMPS = ["gap", "gap", "gap", "older", "own", "current"]


TAKEN_AFTER = []  # how long after serving the text a command-line run took the clipboard (seconds)


def stamped_model(take, restamp):
    """What the clipboard holds once a command-line run has ended: "newer" (the copy made after the
    runtime read it), "reply" (the runtime took it) or None (either: a copy stamped with the very
    time of the ownership judged is accepted by the server, and an owner that gives no time of its
    own leaves the runtime only the time it connected at)."""
    if restamp == "older":
        return "reply"  # no copy: the server ignores a take older than the clipboard's last change
    if restamp == "current" or (restamp == "gap" and take == "stamped"):
        return "newer"
    return None


def command_line(rt):
    """A command-line request: the runtime answers it, scans the carriers once and ends, whether or
    not it found a request on the clipboard that it could carry."""
    return [os.path.join(rt.root, "reply.txt"), "ECHO;x"]


def stamped_round(rt, i, take, restamp, delay):
    """(what the clipboard holds, whether the copy came before the runtime's take) after a
    command-line run that found a text request whose window copies again `delay` seconds after
    serving it."""
    from Xlib import X
    before = server_time()
    retake_time = {"older": before - 1, "own": before, "current": X.CurrentTime}.get(restamp, X.CurrentTime)
    owner = PieceOwner({"UTF8_STRING": b"REQUEST:ECHO;stamped%d" % i},
                       take_time=X.CurrentTime if take == "current" else before, stamps=take != "silent",
                       retake=("UTF8_STRING", "same", {"UTF8_STRING": NEWER}), retake_delay=delay,
                       retake_time=retake_time)
    try:
        if restamp == "gap":  # later than the take, earlier than the runtime's connection
            gap = server_time()
            while gap <= before:
                gap = server_time()
            owner.retake_time = gap
        rt.start(command_line(rt))
        if rt.wait() is None:
            return "the runtime did not end", False
        if not wait_for(owner.retook.is_set, timeout=PATIENCE):  # it may copy after the run ended
            return "the runtime did not read the text request", False
        # Before the take: the runtime never took the clipboard from the owner, or only after the copy.
        early = owner.lost_at is None or owner.lost_at > owner.retook_at
        if clipboard_owner() != owner.win.id:  # the runtime took it (and gave it up as it ended)
            return "reply", early
        return ("newer" if clip_get("UTF8_STRING") == NEWER else "neither"), early
    finally:
        owner.close()


def run_stamped(seed, rounds, kinds=None):
    """Command-line runs, each finding a text request on a clipboard taken before it connected,
    whose window copies again with a time of its own once the text was served: timed as in
    run_instant to close in on the instant the runtime takes the clipboard. The owner's take and
    its copy's time are drawn, or given as `kinds` (take, restamp). None when every run agrees
    with stamped_model, else the difference."""
    global TAKEN_AFTER
    rng = random.Random(seed)
    rt = Runtime()
    try:
        clip_set_text("")
        for i in range(0 if TAKEN_AFTER else 2):  # learned once for all these runs
            owner = PieceOwner({"UTF8_STRING": b"REQUEST:ECHO;learn%d" % i}, take_time=server_time(), stamps=True)
            try:
                rt.start(command_line(rt))
                code = rt.wait()
                # The owner's thread hears of the take on its own time, maybe after the run ended.
                lost = wait_for(owner.lost.is_set, timeout=PATIENCE)
                served = [when for when, what in owner.log if what == "UTF8_STRING"]
                if not lost or owner.lost_at is None or not served:
                    return "a plain text request was not answered by a command-line run (exit %s, %s, %s)" % (
                        code, "taken" if lost else "not taken", "served" if served else "not served")
                TAKEN_AFTER.append(owner.lost_at - served[-1])
            finally:
                owner.close()
        delay = min(TAKEN_AFTER) * 0.8
        for i in range(rounds):
            take, restamp = kinds or (rng.choice(TAKES), rng.choice(RESTAMPS))
            if take == "current" and restamp == "own":
                restamp = "gap"  # its own time is not known to the test
            got, early = stamped_round(rt, i, take, restamp, delay)
            expected = stamped_model(take, restamp)
            print("run %d: taken %s, copied again %s at %.2f ms: %s%s" % (i, take, restamp, delay * 1000, got,
                                                                      " (before the take)" if early else ""),
                  flush=True)
            if got not in ("newer", "reply") or (expected and got != expected):
                return "taken %s, copied again %s %.2f ms after the read was served: the clipboard holds %s, " \
                       "the model %s" % (take, restamp, delay * 1000, got, expected)
            if restamp != "older":
                delay = max(0.0, delay * rng.uniform(1.05, 1.3) if early else delay * rng.uniform(0.75, 0.95))
        return None
    finally:
        rt.cleanup()


def run_gap_case():
    """The issue's case: a copy stamped before the runtime connected (a toolkit stamps it with its
    key press), made as a command-line run places its reply, beside a clipboard taken before
    that run connected: the copy stays, in every run closing in on the instant of the taking."""
    seed = int(os.environ.get("CLIP_MODEL_SEED", int(time.time())))
    print("--- a copy stamped before the runtime connected, made as it places its reply", flush=True)
    wrong = run_stamped(seed, 5, kinds=("stamped", "gap"))
    check(wrong is None, "a copy stamped before the runtime connected stays (%s)" % wrong)


# ------------------------------------------------------------------ memory running out mid-transfer
# KB of address space, from where the runtime cannot hold a piece or the room it makes for the scan's
# bytes to where it reads a request of a few MiB whole.
MEMORY_KIB = list(range(24000, 31001, 500))


class XclipOwner(ClipboardTextOwner):
    """xclip holding the text: it sends pieces of about a MiB, which the display library would
    hold whole were a piece asked for at once (where memory running out ends the connection), and
    serves one reader at a time."""

    def owns(self):
        return self.proc.poll() is None  # it ends once another program takes the clipboard


def memory_owner(rng, text):
    """The owner of a memory step's text: one sending small pieces (announcing its size or not), or
    xclip."""
    if rng.random() < 0.5:
        return "xclip", XclipOwner(text)
    return "pieces of %d" % PIECE, PieceOwner({"UTF8_STRING": text}, piece=PIECE, announce=rng.random() < 0.5,
                                             one_reader=True)


def run_memory(seed):
    """Command-line runs under an address-space limit beside a text request sent in pieces by an
    owner that serves one reader at a time (as xclip does). The rule: whatever the runtime does with
    the request (answers it, or gives the transfer up as memory runs out midway), once the runtime and
    any child of it are gone, an owner that still owns the clipboard serves its next reader whole."""
    rounds = int(os.environ.get("CLIP_MODEL_MEMORY", "3"))
    rng = random.Random(seed)
    for _ in range(rounds):
        size, kib = rng.choice([PIECE + 1, MIB, 3 * MIB]), rng.choice(MEMORY_KIB)
        text = b"REQUEST:ECHO;" + body(size - 13)
        kind, owner = memory_owner(rng, text)
        rt = Runtime()
        case = "a %d-byte request from %s, ulimit -v %d" % (size, kind, kib)
        try:
            command = ["/bin/sh", "-c", 'ulimit -v %d && exec "$0" "$@"' % kib, rt.exe,
                       os.path.join(rt.root, "reply.txt"), "ECHO;x"]
            said = subprocess.run(command, env=rt.env(), cwd=rt.root, capture_output=True, timeout=PATIENCE).stderr
            print("%s: %s" % (case, said.decode("utf-8", "replace").strip()[-160:] or "nothing said"), flush=True)
            if not wait_for(lambda: not rt.processes(), timeout=PATIENCE):
                return "%s: a child of the runtime still runs" % case
            if not owner.owns():
                continue  # answered: the runtime took the clipboard
            served = serves_whole(text, case)
            if served:
                return served
        finally:
            owner.close()
            rt.cleanup()
    return None


# ------------------------------------------------------------------ requests run once
# A request is a RUN of a program that writes down which runtime ran it, each time.
LOOKS = 5  # looks at an owner after which a request left with it is left for good


def raw_or_text(carrier, counter):
    """The targets of an owner offering the RUN request as a text or as TVRI data."""
    if carrier == "text":
        return {"UTF8_STRING": ("REQUEST:" + counter.request()).encode()}
    return {TVRI: counter.request().encode(), "UTF8_STRING": b"kept"}


def replied(carrier):
    """True when the clipboard holds the request's reply where the request was found."""
    if carrier == "text":
        return clip_get("UTF8_STRING") == b"RESPONSE:Done"
    return clip_get(TVRO) == b"Done" and clip_get("UTF8_STRING") == b"kept"


def kinds_model(kind, runs, answered, said):
    """None when one runtime's handling of a request whose owner answers TIMESTAMP as `kind` keeps
    the rule, else the difference. The rule: the request ran once, its reply where it was found, or
    never, left with its owner, the reason said once. An owner that gives its take's time, none (0)
    or no answer at all can be answered where it was: once."""
    if runs == 1 and answered and said == 0:
        return None
    if kind in ("past", "far") and runs == 0 and not answered and said == 1:
        return None
    return "ran %d times, %s, the reason said %d times" % (runs, "answered" if answered else "not answered", said)


def kinds_round(kind, mode, carrier):
    """One runtime started beside an owner whose TIMESTAMP answer is `kind`: kept running ("keep")
    until it looked at the owner LOOKS times or took the clipboard, or started once ("once"), which
    looks once and, not having answered, waits for its no-activity timer (ended once it said why)."""
    rt = Runtime()
    counter = Counter(rt.root)
    owner = PieceOwner(raw_or_text(carrier, counter), **owner_kw(kind))
    try:
        if mode == "keep":
            write(rt.control, "REQUEST:RUNUNTILQUIT")
        rt.start()
        said = Said(rt)
        if mode == "keep":
            if wait_for_file(rt.control, "RESPONSE:") != "RESPONSE:Done":
                return "the runtime does not keep running"
            wait_for(lambda: not owner.owns() or len(owner.scans()) >= LOOKS)
            if not settled(rt) or not settled(rt):
                return "the runtime does not answer its control file"
            answered = not owner.owns() and replied(carrier)
            write(rt.control, "REQUEST:QUIT")
            rt.wait()
        else:
            wait_for(lambda: rt.proc.poll() is not None or said.count(REFUSED) > 0)
            rt.stop()
            answered = not owner.owns()  # it placed its reply, and ended 100 ms later
        said.ended()
        return kinds_model(kind, len(counter.runs()), answered, said.count(REFUSED))
    finally:
        owner.close()
        rt.cleanup()


def run_kinds(seed):
    """Owners answering TIMESTAMP with a time in the past, none, one far off, their take's own, or
    never, each beside a runtime started while it owns the clipboard (the runtime has then no report
    of the take's time but the owner's word)."""
    rounds = int(os.environ.get("CLIP_MODEL_KINDS", "4"))
    rng = random.Random(seed)
    for i in range(rounds):
        # The owners whose request the runtime cannot answer where it found it weighed up.
        kind = rng.choice(KINDS + ["past", "far", "past"])
        mode, carrier = rng.choice(["keep", "once"]), rng.choice(["text", "tvri"])
        print("request %d: TIMESTAMP %s, a %s runtime, a %s request" % (i, kind, mode, carrier), flush=True)
        wrong = kinds_round(kind, mode, carrier)
        if wrong:
            return "TIMESTAMP %s beside a %s runtime, a %s request: %s" % (kind, mode, carrier, wrong)
    return None


def keep_running(rt):
    rt.start()
    return Said(rt)


def one_request(counter, runtimes, carrier):
    """Offers one RUN request (beside a picture sent slowly in pieces, so that two runtimes that
    both read it read it side by side); the homes of the runtimes that ran it once it was answered
    and every runtime is between scans, or None when it was not answered."""
    before = len(counter.runs())
    targets = raw_or_text(carrier, counter)
    targets["image/png"] = b"\x89PNG" + b"p" * (5 * PIECE)
    owner = PieceOwner(targets, piece=PIECE, delay=0.1)
    try:
        if not wait_for(lambda: not owner.owns() and replied(carrier)):
            return None
        return runs_since(counter, before, runtimes)
    finally:
        owner.close()


def runs_since(counter, before, runtimes):
    """The homes of the runtimes that ran the request since `before` runs, once it ran and every
    runtime is between scans (None: a runtime does not settle). The reply comes as the program
    starts, and the program writes its line a moment later (longer on a busy machine): its first
    run is waited for before the runs are counted."""
    wait_for(lambda: len(counter.runs()) > before)
    if not all(settled(rt) and settled(rt) for rt in runtimes):
        return None
    return counter.runs()[before:]


def two_model(runs_seen):
    """None when requests ran as the rule says, else the difference: each ran once, all while both
    runtimes lived in one of them (the first, unless both started together: then either), all after
    that one quit in the other."""
    for runs, expected in runs_seen:
        if runs is None:
            return "a request was not answered"
        if len(runs) != 1:
            return "a request ran %d times (in %r)" % (len(runs), runs)
        if expected is not None and runs[0] != expected:
            return "a request ran in %s, the model %s" % (runs[0], expected)
    return None


def two_round(rng):
    """Two keep-running runtimes on one display: started one after the other (the first having
    answered a request) or together; requests while both live; one quits (the one carrying, or the
    other); requests after that."""
    together = rng.random() < 0.5
    before, after = rng.randint(1, 3), rng.randint(1, 2)
    quits_carrier = rng.random() < 0.6
    carrier_kind = rng.choice(["text", "tvri"])
    print("two runtimes %s, %d requests, %s quits, %d requests (%s)" % (
        "started together" if together else "one after the other", before,
        "the carrier" if quits_carrier else "the other", after, carrier_kind), flush=True)
    rts = [Runtime(), Runtime()]
    counter = Counter(rts[0].root)
    said = {}
    try:
        clip_set_text("")
        for rt in rts:
            write(rt.control, "REQUEST:RUNUNTILQUIT")
        said[0] = keep_running(rts[0])
        if not together:
            if wait_for_file(rts[0].control, "RESPONSE:") != "RESPONSE:Done":
                return "the first runtime does not keep running"
            first = one_request(counter, rts[:1], carrier_kind)
            if first != [rts[0].home]:
                return "one runtime alone: the request ran in %r" % (first,)
        said[1] = keep_running(rts[1])
        for rt in rts if together else rts[1:]:
            if wait_for_file(rt.control, "RESPONSE:") != "RESPONSE:Done":
                return "a runtime does not keep running"
        seen = [(one_request(counter, rts, carrier_kind), None if together else rts[0].home) for _ in range(before)]
        wrong = two_model(seen)
        if wrong:
            return wrong
        carrier = 0 if seen[0][0] == [rts[0].home] else 1
        if together:  # either carries, but one carries them all
            wrong = two_model([(runs, rts[carrier].home) for runs, _ in seen])
            if wrong:
                return wrong
        quitter = carrier if quits_carrier else 1 - carrier
        survivor = 1 - quitter
        write(rts[quitter].control, "REQUEST:QUIT")
        if rts[quitter].wait() != 0:
            return "QUIT did not end a runtime"
        said[quitter].ended()
        seen = [(one_request(counter, rts[survivor:survivor + 1], carrier_kind), rts[survivor].home)
                for _ in range(after)]
        wrong = two_model(seen)
        if wrong:
            return "after the %s quit: %s" % ("carrier" if quits_carrier else "other", wrong)
        write(rts[survivor].control, "REQUEST:QUIT")
        rts[survivor].wait()
        said[survivor].ended()
        # The one that did not carry said once that it leaves the clipboard to the other; the
        # carrier never.
        other = 1 - carrier
        if said[other].count(LEFT_TO_ANOTHER) != 1 or said[carrier].count(LEFT_TO_ANOTHER) != 0:
            return "the runtime left out said it leaves the clipboard %d times, the carrier %d times" % (
                said[other].count(LEFT_TO_ANOTHER), said[carrier].count(LEFT_TO_ANOTHER))
        return None
    finally:
        for rt in rts:
            rt.cleanup()


def squatter_model(name, said, while_held, runs_after):
    """`said`: each runtime's Said lines; `while_held`: the runs seen while the client held the
    selection, and whether the request was still offered. None when the rule holds, else the
    difference: while a client that is no runtime holds the selection no request is carried, and
    each runtime says once that it leaves the clipboard to the program holding it, naming the
    holder's window as it names itself (a runtime's own name only when the window gives it); once it
    lets go, each request runs once, all in one runtime."""
    named_as_runtime = name == b"TernvaleRT clipboard carrier"
    for lines in said:
        if lines.count(LEFT_TO_ANOTHER) != 1:
            return "a runtime said %d times that it leaves the clipboard" % lines.count(LEFT_TO_ANOTHER)
        if lines.count(RUNTIME_HOLDER) != int(named_as_runtime):
            return "the holder was said as a runtime's window %d times" % lines.count(RUNTIME_HOLDER)
    if while_held["runs"] or not while_held["offered"]:
        return "a request was carried while another client held the selection: %r" % while_held
    if any(runs is None or len(runs) != 1 for runs in runs_after):
        return "after the holder let go, requests ran %r" % runs_after
    if len({runs[0] for runs in runs_after}) != 1:
        return "after the holder let go, requests ran in two runtimes: %r" % runs_after
    return None


def squatter_round(rng):
    """A client that is no runtime holds the selection before two keep-running runtimes start: named
    as nothing, as a runtime's window or with bytes to be made printable; a request is offered
    while it holds it; it lets go in one of its three ways; then requests."""
    name = rng.choice([None, b"TernvaleRT clipboard carrier", b"held\x1b[0m\xff" + b"n" * rng.randint(0, 90)])
    how, after, kind = rng.choice(["destroy", "disown", "close"]), rng.randint(1, 2), rng.choice(["text", "tvri"])
    print("a squatter named %r, letting go by %s, %d requests after (%s)" % (name, how, after, kind), flush=True)
    rts, squatter = [Runtime(), Runtime()], Squatter(name)
    counter = Counter(rts[0].root)
    said, owner = [], None
    try:
        if not squatter.holds:
            return "the squatter could not take the selection"
        clip_set_text("")
        for rt in rts:
            write(rt.control, "REQUEST:RUNUNTILQUIT")
        said = [keep_running(rt) for rt in rts]
        if not all(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done" for rt in rts):
            return "a runtime does not keep running"
        owner = PieceOwner(raw_or_text(kind, counter), piece=PIECE, delay=0.1)
        if not all(lines.wait(LEFT_TO_ANOTHER) for lines in said) or not all(settled(rt) for rt in rts):
            return "a runtime did not say it leaves the clipboard, or does not settle"
        while_held = {"runs": counter.runs(), "offered": owner.owns()}
        squatter.let_go(how)
        answered = wait_for(lambda: not owner.owns() and replied(kind))
        first = runs_since(counter, len(while_held["runs"]), rts) if answered else None
        owner.close()
        owner = None
        runs_after = [first] + [one_request(counter, rts, kind) for _ in range(after - 1)]
        for rt, lines in zip(rts, said):
            write(rt.control, "REQUEST:QUIT")
            rt.wait()
            lines.ended()
        return squatter_model(name, said, while_held, runs_after)
    finally:
        if owner:
            owner.close()
        for rt in rts:
            rt.cleanup()


def run_two(seed):
    rounds = int(os.environ.get("CLIP_MODEL_TWO", "1"))
    rng = random.Random(seed)
    for _ in range(rounds):
        wrong = two_round(rng) or squatter_round(rng)
        if wrong:
            return wrong
    return None


# ------------------------------------------------------------------ runs ending after their command line
def finishing_owner(rng, text):
    """xclip, or an owner sending pieces that announces its size (as toolkits do) or not, and serves
    one reader at a time (as xclip does) or every reader."""
    if rng.random() < 0.3:
        return "xclip", XclipOwner(text)
    announce, one_reader = rng.random() < 0.5, rng.random() < 0.5
    kind = "%s pieces of %d for %s" % ("announced" if announce else "unannounced", PIECE,
                                       "one reader at a time" if one_reader else "every reader")
    return kind, PieceOwner({"UTF8_STRING": text}, piece=PIECE, announce=announce, one_reader=one_reader)


DRAIN_SEEN = 8  # seconds within which a drain child sees its transfer's end


def run_finishing(seed):
    """Command-line runs beside a text request of a size about the scan's limit, from xclip or an
    owner sending pieces. The rule: the command line is answered; a clipboard request within the
    limit is answered on the clipboard too, however soon the run ends; a longer one is left with its
    owner, which serves it whole once the runtime and any child of it are gone; a child left to drain
    the rest of a refused text ends once that rest has come."""
    rounds = int(os.environ.get("CLIP_MODEL_FINISHING", "3"))
    rng = random.Random(seed)
    for _ in range(rounds):
        size = rng.choice([PIECE, MIB + 1, LIMIT, LIMIT + 1, 24 * MIB])
        text = b"REQUEST:ECHO;" + body(size - 13)
        kind, owner = finishing_owner(rng, text)
        rt = Runtime()
        case = "a command-line run beside a %d-byte request from %s" % (size, kind)
        print(case, flush=True)
        try:
            reply = os.path.join(rt.root, "reply.txt")
            if rt.run([reply, "ECHO;x"]) != 0 or not os.path.exists(reply):
                return "%s: the command line is not answered" % case
            # A child draining the rest of a refused text ends with its transfer (the owners here
            # send it within seconds), well before the drain's own time runs out (10 s).
            if not wait_for(lambda: not rt.processes(), timeout=DRAIN_SEEN):
                return "%s: a child of the runtime still runs %d s after its end" % (case, DRAIN_SEEN)
            if size <= LIMIT:
                if not wait_for(lambda: not owner.owns(), timeout=5):
                    return "%s: the clipboard request is not answered" % case
                continue
            if not owner.owns():
                return "%s: the clipboard request past the limit is taken" % case
            served = serves_whole(text, case)
            if served:
                return served
        finally:
            owner.close()
            rt.cleanup()
    return None


def run_model():
    seed = int(os.environ.get("CLIP_MODEL_SEED", int(time.time())))
    count = int(os.environ.get("CLIP_MODEL_STEPS", "5"))
    print("--- model: seed %d, %d owners (CLIP_MODEL_SEED=%d to repeat)" % (seed, count, seed), flush=True)
    wrong = run_instant(seed)
    check(wrong is None, "a copy made at the instant the runtime places its reply stays (%s)" % wrong)
    wrong = run_stamped(seed, int(os.environ.get("CLIP_MODEL_STAMPED", "6")))
    check(wrong is None, "a copy carrying its own time, made as a command-line run places its reply, "
          "stays (%s)" % wrong)
    wrong = run_memory(seed)
    check(wrong is None, "an owner serving one reader at a time serves whole after memory ran out (%s)" % wrong)
    wrong = run_kinds(seed)
    check(wrong is None, "a request runs once, or never with its reason said, whatever its owner answers "
          "TIMESTAMP with (%s)" % wrong)
    wrong = run_two(seed)
    check(wrong is None, "two runtimes on one display run each request once, in one of them (%s)" % wrong)
    wrong = run_finishing(seed)
    check(wrong is None, "a run ending after its command line answers a clipboard request within the limit, "
          "and leaves a longer one whole with its owner (%s)" % wrong)
    rng = random.Random(seed)
    steps = [random_step(rng, 100 + i) for i in range(count)] + [random_end(rng, 100 + count)]
    Hits.counts.clear()
    found = run_sequence(steps)
    if found is None:
        check(True, "the runtime agrees with the model over %d owners" % count)
        return
    index, difference = found
    print("difference at owner %d: %s" % (index + 1, difference), flush=True)
    shortest = shrink(steps[:index + 1])
    print("shortest failing case, for CASES:\n    (\"found by the model, seed %d\", %r)," % (seed, shortest), flush=True)
    check(False, "the runtime agrees with the model (seed %d): %s" % (seed, difference))


if __name__ == "__main__":
    from Xlib import display
    keeper = display.Display()  # the display server resets when its last client leaves
    if os.environ.get("CLIP_MODEL_ONLY") == "gap":  # to try the case alone
        run_gap_case()
        sys.exit(0)
    if os.environ.get("CLIP_MODEL_ONLY") == "stamped":  # to try the copies with their own time alone
        wrong = run_stamped(int(os.environ.get("CLIP_MODEL_SEED", int(time.time()))),
                            int(os.environ.get("CLIP_MODEL_STAMPED", "6")))
        check(wrong is None, "a copy carrying its own time stays (%s)" % wrong)
        sys.exit(0)
    if os.environ.get("CLIP_MODEL_ONLY") == "memory":  # to try the memory limits alone
        wrong = run_memory(int(os.environ.get("CLIP_MODEL_SEED", int(time.time()))))
        check(wrong is None, "an owner serving one reader at a time serves whole after memory ran out (%s)" % wrong)
        sys.exit(0)
    if os.environ.get("CLIP_MODEL_ONLY") in ("kinds", "two"):  # to try the requests run once alone
        only, seed = os.environ["CLIP_MODEL_ONLY"], int(os.environ.get("CLIP_MODEL_SEED", int(time.time())))
        print("--- %s: seed %d (CLIP_MODEL_SEED=%d to repeat)" % (only, seed, seed), flush=True)
        wrong = (run_kinds if only == "kinds" else run_two)(seed)
        check(wrong is None, "requests run once (%s)" % wrong)
        sys.exit(0)
    if os.environ.get("CLIP_MODEL_ONLY") == "finishing":  # to try the runs ending after a command line alone
        seed = int(os.environ.get("CLIP_MODEL_SEED", int(time.time())))
        print("--- finishing runs: seed %d (CLIP_MODEL_SEED=%d to repeat)" % (seed, seed), flush=True)
        wrong = run_finishing(seed)
        check(wrong is None, "a clipboard request within the limit is answered, a longer one left whole (%s)" % wrong)
        sys.exit(0)
    if os.environ.get("CLIP_MODEL_ONLY") == "instant":  # to try the instant alone
        wrong = run_instant(int(os.environ.get("CLIP_MODEL_SEED", int(time.time()))))
        check(wrong is None, "a copy made at the instant the runtime places its reply stays (%s)" % wrong)
        sys.exit(0)
    run_cases()
    run_gap_case()
    run_model()
