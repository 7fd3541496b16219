"""What a screen reader hears as the keyboard moves through a window: a listener on the
accessibility bus (a11y_listener.py, a process of its own as a screen reader is) records the
events; each Tab must bring one arrival: focus events for one control, none of the control's
own selection or caret events between them (a reader drops the repeated focus event and then
reads the selection instead of the control), and the control's name there with its first
focus event, not changed after it."""
import json
import os
import subprocess
import sys
import threading

from suite_e2e import PATIENCE, check, press_keys, wait_until

FOCUS = ("focus:", "object:state-changed:focused")
OWN = ("object:text-selection-changed", "object:text-caret-moved")
NAME = "object:property-change:accessible-name"


class ListenerLog:
    """The listener's events, in the order it heard them."""

    def __init__(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "a11y_listener.py")
        self.proc = subprocess.Popen([sys.executable, script], stdout=subprocess.PIPE, text=True)
        self.events = []
        self.lock = threading.Lock()
        self.ready = self.proc.stdout.readline().strip() == "ready"
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.events.append(json.loads(line))

    def since(self, mark):
        with self.lock:
            return list(self.events[mark:])

    def mark(self):
        with self.lock:
            return len(self.events)

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def is_focus(e):
    return e["type"] in FOCUS and (e["type"] == "focus:" or e["detail1"] == 1) and e.get("ident")


def arrived_at(events, app, after):
    """The accessible id of the first control other than `after` that the events bring the
    focus to, or None."""
    return next((e["ident"] for e in events if e.get("app") == app and is_focus(e) and e["ident"] != after), None)


def arrivals(events):
    """The events cut into arrivals: each starts with a focus event for a control other than
    the one before (the program sends a key press's events before it reads the next key)."""
    cut = []
    for e in events:
        if is_focus(e) and (not cut or cut[-1][0] != e["ident"]):
            cut.append((e["ident"], []))
        if cut:
            cut[-1][1].append(e)
    return cut


def check_one_arrival(ident, events, what):
    """An arrival's events check out: none of the control's own selection or caret events
    between its focus events, and its name there with its first focus event and not changed
    after it. Returns what a screen reader says for it: (name, role, value) at that event."""
    last_focus = max(i for i, e in enumerate(events) if is_focus(e))
    between = [e["type"] for e in events[:last_focus] if e.get("ident") == ident and e["type"] in OWN]
    check(not between, "%s: nothing of %s's own comes between its focus events (got %r)" % (what, ident, between))
    renamed = [e["name"] for e in events if e.get("ident") == ident and e["type"] == NAME]
    arrived = events[0]
    check(bool((arrived.get("name") or "").strip()) and not renamed,
          "%s: %s's name %r is there with its first focus event (renamed after: %r)"
          % (what, ident, arrived.get("name"), renamed))
    return arrived["name"], arrived["role"], arrived.get("value")


def tab_walk(listener, window, stops, what):
    """Presses Tab from where the window's focus is until it comes back to a control it met (at
    most stops + 1 presses; the last press only ends the last arrival), and checks each
    arrival; returns the (name, role, value) a screen reader says for
    each."""
    app = window.program
    start = listener.mark()
    walked = []
    for press in range(stops + 1):
        mark = listener.mark()
        press_keys(window.wid, "Tab")
        previous = walked[-1] if walked else None
        ident = wait_until(lambda: arrived_at(listener.since(mark), app, previous), PATIENCE / 4)
        check(ident is not None, "%s: Tab %d brings the focus to another control" % (what, press + 1))
        came_round = ident in walked
        walked.append(ident)
        if came_round:
            break
    check(len(set(walked)) > 1 and walked[-1] in walked[:-1],
          "%s: Tab comes round through %d controls" % (what, len(set(walked))))
    cut = arrivals([e for e in listener.since(start) if e.get("app") == app])
    return [check_one_arrival(ident, events, "%s, Tab %d" % (what, n + 1))
            for n, (ident, events) in enumerate(cut[:-1])]
