"""The clipboard carrier beside other clients of the display.

- A client destroys the window by which the keep-running runtime holds the clipboard-carrier
  selection: the runtime lives, takes the selection again, and carries the next request once.
- A client that is no runtime holds the selection first: the runtime says it leaves the clipboard to
  the program holding it (by its window, and the name that window gives itself, made printable),
  carries nothing while it holds it, and carries the next request once it lets the selection go.
- A clipboard manager that refills an emptied clipboard with its last text: while a request runs the
  clipboard is not empty, so nothing is refilled, and the request runs once. While a TVRI request
  runs, the clipboard offers the user's text beside it."""
import http.server
import os
import socketserver
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from clipboard_once import Counter, Squatter, keep_running, quit_runtime  # noqa: E402
from runtime_e2e import RAW_PREFIX, Runtime, check, clip_get, wait_for, wait_for_file, write  # noqa: E402
from Xlib import X, display  # noqa: E402

SELECTION = "TERNVALERT_CLIPBOARD_CARRIER"


class SlowServer:
    """An HTTP server that counts its requests and answers each 1.5 s later."""

    def __init__(self):
        hits = self.hits = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                hits.append(time.monotonic())
                time.sleep(1.5)
                self.send_response(200)
                self.send_header("Content-Length", "7")
                self.end_headers()
                self.wfile.write(b"counted")

            def log_message(self, *a):
                pass
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.request = "HTTPGET;http://127.0.0.1:%d/;10" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()


def ran_once(rt, counter):
    """The RUN request's program ran once: its reply comes as it starts, so its run is waited for,
    and the runtime settled (a later control-file request answered) before the runs are counted."""
    check(wait_for(lambda: counter.runs()), "the request's program ran")
    write(rt.control, "REQUEST:ECHO;settled")
    check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:settled", "the runtime settles")
    check(len(counter.runs()) == 1, "it ran once: %r" % counter.runs())


def holder_window_destroyed():
    rt, d = Runtime(), display.Display()
    counter = Counter(rt.root)
    try:
        said = keep_running(rt)
        selection = d.intern_atom(SELECTION)
        check(wait_for(lambda: d.get_selection_owner(selection) != X.NONE), "the runtime holds the selection")
        d.get_selection_owner(selection).destroy()
        d.sync()
        check(wait_for(lambda: d.get_selection_owner(selection) != X.NONE), "the selection is taken again")
        check(rt.alive(), "the runtime lives")
        owner = PieceOwner({"UTF8_STRING": ("REQUEST:" + counter.request()).encode()})
        try:
            check(wait_for(lambda: (clip_get("UTF8_STRING") or b"").startswith(b"RESPONSE:")),
                  "the next request is answered")
        finally:
            owner.close()
        ran_once(rt, counter)
        quit_runtime(rt, said)
    finally:
        d.close()
        counter.cleanup()
        rt.cleanup()


def squatter_holds_the_selection(name, shown, let_go):
    """A client holds the selection by a window named `name` (None: unnamed), said as `shown`, and
    lets it go by `let_go`, "destroy" or "disown"."""
    rt, squatter = Runtime(), Squatter(name)
    counter = Counter(rt.root)
    owner = None
    try:
        check(squatter.holds, "the squatter holds the selection")
        said = keep_running(rt)
        expected = "left to the program holding this display's selection %s (its window 0x%x%s)" % (
            SELECTION, squatter.window.id, shown)
        owner = PieceOwner({"UTF8_STRING": ("REQUEST:" + counter.request()).encode()})
        check(said.wait(expected), "it says whom it leaves the clipboard to, %r: %r" % (expected, said.lines))
        write(rt.control, "REQUEST:ECHO;settled")
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:settled", "the runtime settles")
        check(said.count(expected) == 1, "it says so once: %r" % said.lines)
        check(said.count("another runtime") == 0, "it calls the holder no runtime: %r" % said.lines)
        check(counter.runs() == [] and owner.owns(), "nothing is carried while the squatter holds the selection")
        squatter.let_go(let_go)
        check(wait_for(lambda: (clip_get("UTF8_STRING") or b"").startswith(b"RESPONSE:")),
              "the request is carried once the squatter lets go (%s)" % let_go)
        ran_once(rt, counter)
        quit_runtime(rt, said)
    finally:
        if owner:
            owner.close()
        squatter.close()
        counter.cleanup()
        rt.cleanup()


# The holder's window name, what is said of it, and how the holder lets go.
SQUATTERS = [
    (None, "", "destroy"),
    (b"TernvaleRT clipboard carrier", ', which names itself "TernvaleRT clipboard carrier"', "disown"),
    (b'TernvaleRT\x1b[2J"), and "\\' + b"x" * 100, ', which names itself "TernvaleRT?[2J?), and ??' + "x" * 52 + '..."',
     "destroy"),
]


def manager_refills_emptied_clipboard():
    """The manager polls the clipboard and, when its text is empty, takes it with its last text."""
    rt, server, stop, refills = Runtime(), SlowServer(), threading.Event(), []

    def manager():
        last, held = None, None
        while not stop.is_set():
            now = clip_get("UTF8_STRING")
            if now and (held is None or not held.owns()):
                last = now
            elif now == b"" and last and (held is None or not held.owns()):
                held = PieceOwner({"UTF8_STRING": last})
                refills.append(last)
            time.sleep(0.05)
        if held:
            held.close()

    try:
        said = keep_running(rt)
        owner = PieceOwner({"UTF8_STRING": ("REQUEST:" + server.request).encode()})
        thread = threading.Thread(target=manager, daemon=True)
        thread.start()
        check(wait_for(lambda: clip_get("UTF8_STRING") == b"RESPONSE:counted"), "the request is answered")
        write(rt.control, "REQUEST:ECHO;settled")
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:settled", "the runtime settles")
        stop.set()
        thread.join()
        owner.close()
        check(len(server.hits) == 1 and not refills, "ran %d times, refilled %d times" % (len(server.hits), len(refills)))
        quit_runtime(rt, said)
    finally:
        stop.set()
        server.close()
        rt.cleanup()


def tvri_keeps_the_users_text_while_it_runs():
    rt, server = Runtime(), SlowServer()
    try:
        said = keep_running(rt)
        owner = PieceOwner({RAW_PREFIX + "TVRI": server.request.encode(), "UTF8_STRING": b"the user's text"})
        try:
            check(wait_for(lambda: server.hits), "the request runs")
            check(clip_get("UTF8_STRING") == b"the user's text", "the user's text stays offered while it runs")
            check(wait_for(lambda: clip_get(RAW_PREFIX + "TVRO") is not None), "the request is answered")
        finally:
            owner.close()
        quit_runtime(rt, said)
    finally:
        server.close()
        rt.cleanup()


if __name__ == "__main__":
    keeper = display.Display()  # the display server resets when its last client leaves
    holder_window_destroyed()
    for name, shown, let_go in SQUATTERS:
        squatter_holds_the_selection(name, shown, let_go)
    manager_refills_emptied_clipboard()
    tvri_keeps_the_users_text_while_it_runs()
