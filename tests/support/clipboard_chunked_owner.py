"""A clipboard owner that a test drives: it offers several targets of any size, sends the large
ones in pieces at a chosen pace, can flood or drip a target without end, can quit once another
program takes the clipboard, and writes down every request it is asked and every piece it is
asked for, so that a test sees what a reader read and when."""
import threading
import time

from Xlib import X, Xatom
from Xlib.protocol import event
from x11_served import ServedDisplay


class PieceOwner:
    """Owns the clipboard and serves `targets` ({name: bytes}). Content longer than `piece`
    goes in pieces of `piece` bytes (INCR, announcing its true size when `announce`), each
    `delay` seconds after the reader asks for it. A target named in `flood` is answered by INCR
    and, once the reader asks for the first piece, with one-item pieces replaced without
    waiting (`flood_pieces` of them; 32-bit atoms for TARGETS, bytes otherwise); one named in `drip` gets one byte every `drip_delay`
    seconds without end. With `quit_on_loss` it closes its connection once another program
    takes the clipboard. With `lists` false it refuses to list its targets. A target named in `wide` is
    sent whole as 32-bit items, one for each byte. With `one_reader` it serves one reader at a
    time, as xclip does: while a transfer in pieces is under way it answers no request at all, so
    a reader that stops midway leaves it answering nobody for good. Given `anew_when_asked`
    (targets), it takes the clipboard anew offering them when a content is first asked for,
    and answers that request with the old content. Given `retake` (point, who, targets), it copies
    again once, at that point of a reader's look: right after answering the request named by point
    ("TARGETS", "UTF8_STRING", ...), or, for "piece", when the first piece of a transfer is asked
    for, before sending it; the same window takes the clipboard anew offering targets (who "same"),
    or another program's window takes it with them (who "other", then `successor`), before the
    reader can ask anything more; `retook` is set then. Given `retake_delay` (seconds), it copies again
that long after the point instead, to land at a chosen instant of the reader's work after its
read; `lost_at` is when the clipboard was taken from it (monotonic time). It takes the clipboard
with the display server's time `take_time` and copies again (the same window) with `retake_time`,
as a toolkit stamps a copy with its key press; with `stamps` it answers TIMESTAMP with the time
it took the clipboard with, as toolkits do (0 for the current time), or, given `timestamp`, with
that time whatever its take's ("never": it lists TIMESTAMP and never answers it). `log` holds (monotonic time, what) for each request ("TARGETS",
    "UTF8_STRING", ...) and each piece asked for ("piece")."""

    def __init__(self, targets, piece=256 * 1024, delay=0.0, announce=True, flood=(), drip=(),
                 quit_on_loss=False, flood_pieces=20000, drip_delay=0.3, lists=True, wide=(), one_reader=False,
                 anew_when_asked=None, retake=None, retake_delay=0.0, take_time=X.CurrentTime,
                 retake_time=X.CurrentTime, stamps=False, timestamp=None):
        self.served = ServedDisplay(self._handle)
        self.d = self.served.d  # used on the serving thread only, once it runs
        self.d.set_error_handler(lambda *args: None)  # a reader that gave up took its window away
        self.piece, self.delay, self.announce, self.drip_delay = piece, delay, announce, drip_delay
        self.flood_pieces = flood_pieces
        self.quit_on_loss = quit_on_loss
        self.lists = lists
        self.one_reader = one_reader
        self.anew_when_asked = anew_when_asked
        self.retake = retake
        self.retake_delay = retake_delay
        self.taken_with, self.retake_time = take_time, retake_time
        self.stamps, self.timestamp = stamps or timestamp is not None, timestamp
        self.lost_at = None
        self.retook_at = None  # when it began to copy again (monotonic time)
        self.retook = threading.Event()
        self.successor = None
        self.atom = self.d.intern_atom
        self.name = {}
        self.targets = {}
        for name, data in targets.items():
            a = self.atom(name)
            self.targets[a] = data
            self.name[a] = name
        self.TARGETS, self.INCR, self.CLIPBOARD = self.atom("TARGETS"), self.atom("INCR"), self.atom("CLIPBOARD")
        self.name[self.TARGETS] = "TARGETS"
        self.TIMESTAMP = self.atom("TIMESTAMP")
        self.flood = {self.atom(n) for n in flood}
        self.drip = {self.atom(n) for n in drip}
        self.wide = {self.atom(n) for n in wide}
        for a in self.flood | self.drip:
            self.name.setdefault(a, self.d.get_atom_name(a))
            self.targets.pop(a, None)
        self.log = []
        self.transfers = {}  # (requestor id, property) -> [requestor, property, type, data, offset, drip]
        self.lost = threading.Event()
        self.closed = threading.Event()
        self.win = self.d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.win.set_selection_owner(self.CLIPBOARD, take_time)
        self.d.get_selection_owner(self.CLIPBOARD)  # a round trip: it owns the clipboard now
        self.served.start()

    def take_anew(self, targets):
        """Takes the clipboard anew with the same window, now offering `targets`, as a program
        that keeps one window for the clipboard does when the user copies again."""
        self.served.call(self._take_anew, targets)

    def _take_anew(self, targets, when=X.CurrentTime):
        self._offer(targets)
        self.win.set_selection_owner(self.CLIPBOARD, when)
        self.d.get_selection_owner(self.CLIPBOARD)  # a round trip: the server took the copy in
        self.taken_with = when

    def offer(self, targets):
        """Offers `targets` from now on, keeping the clipboard without taking it anew, each sent as
        plain content (what floods, drips or comes as 32-bit items is the old content)."""
        self.served.call(self._offer, targets)

    def _offer(self, targets):
        self.flood, self.drip, self.wide = set(), set(), set()
        for name in targets:
            self.name[self.atom(name)] = name
        self.targets = {self.atom(name): data for name, data in targets.items()}

    def _copy_again(self, point):
        """The user copies again at this point of the reader's look, if it is the one asked for."""
        if self.retake is None or self.retook.is_set() or self.retake[0] != point:
            return
        _, who, targets = self.retake
        until = time.perf_counter() + self.retake_delay
        while time.perf_counter() < until:  # a sleep would overshoot a millisecond by far
            pass
        self.retook_at = time.monotonic()
        if who == "same":
            self._take_anew(targets, self.retake_time)
        else:
            self.successor = PieceOwner(targets)  # it owns the clipboard once made
        self.retook.set()

    def owns(self):
        return not self.lost.is_set()

    def scans(self):
        """The requests and piece asks, split where a TARGETS request starts a new look."""
        looks = []
        for when, what in list(self.log):
            if what == "TARGETS" or not looks:
                looks.append([])
            looks[-1].append((when, what))
        return looks

    def _handle(self, e):
        """One event, on the display's serving thread."""
        if e.type == X.SelectionClear:
            self.lost_at = time.monotonic()
            self.lost.set()
            if self.quit_on_loss:
                self.closed.set()
                self.served.close()
        elif e.type == X.SelectionRequest:
            self._answer(e)
        elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
            key = (e.window.id, e.atom)
            if key in self.transfers:
                self.log.append((time.monotonic(), "piece"))
                self._next_piece(key)

    def _notify(self, e, prop):
        e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                     target=e.target, property=prop), event_mask=0)
        self.d.flush()

    def _start_incr(self, e, prop, kind, data, drip=False, size=None):
        e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
        e.requestor.change_property(prop, self.INCR, 32, [size if size is not None else len(data)])
        self.transfers[(e.requestor.id, prop)] = [e.requestor, prop, kind, data, 0, drip]
        self._notify(e, prop)

    def _answer(self, e):
        if self.one_reader and self.transfers:
            return
        self.log.append((time.monotonic(), self.name.get(e.target) or self.d.get_atom_name(e.target)))
        prop = e.property or e.target
        if e.target in self.flood:
            self._start_incr(e, prop, e.target, None, drip="flood", size=4)
        elif e.target in self.drip:
            self._start_incr(e, prop, e.target, None, drip=True, size=0)
        elif e.target == self.TIMESTAMP and self.timestamp == "never":
            pass
        elif e.target == self.TIMESTAMP and self.stamps:
            stamp = self.taken_with if self.timestamp is None else self.timestamp
            e.requestor.change_property(prop, Xatom.INTEGER, 32, [stamp])
            self._notify(e, prop)
        elif e.target == self.TARGETS and not self.lists:
            self._notify(e, X.NONE)
        elif e.target == self.TARGETS:
            listed = [self.TARGETS, *([self.TIMESTAMP] if self.stamps else []), *self.targets, *self.drip, *(self.flood - {self.TARGETS})]
            e.requestor.change_property(prop, Xatom.ATOM, 32, listed)
            self._notify(e, prop)
        elif e.target in self.targets:
            data = self.targets[e.target]
            if self.anew_when_asked:  # the reader gets the old content, after the new ownership
                targets, self.anew_when_asked = self.anew_when_asked, None
                self._take_anew(targets)
            if e.target in self.wide:
                e.requestor.change_property(prop, e.target, 32, list(data))
                self._notify(e, prop)
            elif len(data) > self.piece:
                self._start_incr(e, prop, e.target, data, size=len(data) if self.announce else 0)
            else:
                e.requestor.change_property(prop, e.target, 8, data)
                self._notify(e, prop)
        else:
            self._notify(e, X.NONE)
        self._copy_again(self.name.get(e.target))

    def _next_piece(self, key):
        self._copy_again("piece")
        requestor, prop, kind, data, offset, drip = self.transfers[key]
        if drip == "flood":
            # Once the reader asked for the first piece, pieces replace one another without end.
            del self.transfers[key]
            for i in range(self.flood_pieces):
                if kind == self.TARGETS:
                    requestor.change_property(prop, Xatom.ATOM, 32, [self.TARGETS])
                else:
                    requestor.change_property(prop, kind, 8, b"a")
                if i % 200 == 0:
                    self.d.flush()
            self.d.flush()
            return
        if drip or self.delay:
            time.sleep(self.drip_delay if drip else self.delay)
        if drip:
            chunk = b"a"
        else:
            chunk = data[offset:offset + self.piece]
            self.transfers[key][4] = offset + len(chunk)
            if not chunk:
                del self.transfers[key]
        requestor.change_property(prop, kind, 8, chunk)
        self.d.flush()

    def close(self):
        if self.successor:
            self.successor.close()
        self.closed.set()
        self.served.close()
