"""TernvaleRT's FEEDBACK request through a resident staged runtime under Xvfb: the feedback
form laid out for its field names, a grid cell edited and the free text typed as a user
does, the exact form body posted to a receiver on 127.0.0.1, the outcome message, Cancel,
the "Webpage" action through a stand-in browser opener (web pages only) and "None"; no
request leaves a window behind, shown or hidden."""
import os
import re
import shutil
import socket
import tempfile
import time

from runtime_e2e import Runtime, check, fail, read, run_cases, wait_for, wait_for_file, write
from service_server import Handler, ServiceServer, form
from suite_e2e import PATIENCE, click, find, find_app, type_into, type_text, window_id, xdotool

TITLE = "Product Feedback"
FEEDBACK_PATH = "/feedback.php"
A11Y = {"NO_AT_BRIDGE": "0", "GTK_A11Y": "atspi"}


class FeedbackHandler(Handler):
    """The stand-in services, plus a feedback receiver that answers `feedback_reply`."""

    def route(self, fields):
        if self.path == FEEDBACK_PATH:
            self.answer(200, self.state.feedback_reply)
        else:
            super().route(fields)


def start_receiver():
    """The stand-in services on 127.0.0.1 with the feedback receiver added; `url` is its
    address."""
    server = ServiceServer()
    server.httpd.RequestHandlerClass = FeedbackHandler
    server.state.feedback_reply = "SUCCESS"
    server.url = server.base + FEEDBACK_PATH
    return server


class ResidentRuntime(Runtime):
    """A fresh staged runtime that keeps running and takes requests through its control
    file; its web service host is the receiver."""

    def __init__(self, receiver, env=None):
        super().__init__()
        with open(self.path("TernvaleRT.conf"), "w") as f:
            f.write("WebServiceHost = %s\nCloudServiceHost = %s\n" % (receiver.base, receiver.base))
        write(self.control, "REQUEST:RUNUNTILQUIT")
        self.start(env=dict(A11Y, **(env or {})))
        if wait_for_file(self.control, "RESPONSE:") != "RESPONSE:Done":
            fail("the runtime does not keep running")

    def send(self, request):
        write(self.control, "REQUEST:" + request)

    def reply(self, timeout=PATIENCE):
        text = wait_for_file(self.control, "RESPONSE:", timeout)
        return None if text is None else text[len("RESPONSE:"):]

    def ask(self, request, timeout=PATIENCE):
        self.send(request)
        return self.reply(timeout)

    def windows_named(self, title):
        """Windows of this runtime with the title, shown or not (a hidden window counts)."""
        return xdotool("search", "--all", "--pid", str(self.proc.pid), "--name",
                       "^%s$" % re.escape(title)).stdout.split()

    def quit(self):
        if self.alive():
            self.send("QUIT")
            self.wait()


def form_size(wid):
    out = xdotool("getwindowgeometry", wid).stdout
    m = re.search(r"Geometry: (\d+)x(\d+)", out)
    return (int(m.group(1)), int(m.group(2))) if m else None


def click_at(wid, x, y):
    xdotool("mousemove", "--window", wid, str(x), str(y), "click", "1")
    time.sleep(0.4)


def open_form(rt, request, rows):
    """Sends the request and waits for the form, checking its size for that many rows."""
    rt.send(request)
    wid = window_id(TITLE, rt.proc.pid)
    check(wid is not None and rt.windows_named(TITLE) == [wid], "the form %r appears" % TITLE)
    height = 301 + 24 * rows if rows else 289
    check(wait_for(lambda: form_size(wid) == (600, height)), "with %d rows the form is 600 x %d (got %r)"
          % (rows, height, form_size(wid)))
    time.sleep(0.5)
    return wid


def buttons_top(rows):
    return 261 + 24 * rows if rows else 249


def text_area_top(rows):
    return 32 + 24 * rows if rows else 20


def edit_value_cell(wid, row, text):
    """Clicks the value cell of the row (names 200 wide, values 360, rows 24 high, the grid
    at 20, 20) and types into the editor the grid puts over it."""
    click_at(wid, 20 + 200 + 180, 20 + 24 * (row - 1) + 12)
    if text.isascii():
        type_text(wid, text)
        return
    # Characters that no key has are typed one by one, each once the editor shows the one before.
    editor = find(find_app("TernvaleRT"), role="text", showing=True, focused=True)
    check(editor is not None, "the grid's editor has the keyboard")
    type_into(wid, editor, text)


def type_free_text(wid, rows, lines):
    click_at(wid, 300, text_area_top(rows) + 100)
    for i, line in enumerate(lines):
        if i:
            xdotool("key", "Return")
        type_text(wid, line)


def press_ok(wid, rows):
    click_at(wid, 510 + 35, buttons_top(rows) + 15)


def press_cancel(wid, rows):
    click_at(wid, 428 + 35, buttons_top(rows) + 15)


def dismiss_message(expected):
    """The outcome box shows the expected text; its OK button dismisses it."""
    app = find_app("TernvaleRT")
    label = find(app, role="label", name=expected, showing=True, timeout=PATIENCE)
    check(label is not None, "the message %r is shown" % expected)
    ok = find(app, role="push button", name="OK", showing=True)
    if ok is None:
        fail("the message box has no OK button")
    click(ok)


def posted(receiver):
    return [(r.method, r.path, r.content_type, r.body.decode("ascii")) for r in receiver.state.take()]


def form_posts_edited_cells():
    receiver = start_receiver()
    rt = ResidentRuntime(receiver)
    try:
        wid = open_form(rt, "FEEDBACK;Ignored Title;Report;%s;;Topic,Version;" % receiver.url, 2)
        edit_value_cell(wid, 1, "Login page")
        xdotool("key", "Tab")  # commits the cell and moves the editor to the next row
        time.sleep(0.3)
        type_text(wid, "2.1")  # still in the editor when OK is pressed
        type_free_text(wid, 2, ["Works well", "Thanks"])
        press_ok(wid, 2)
        dismiss_message("Feedback Sent to Vendor")
        check(rt.reply() == "SUCCESS", "FEEDBACK is answered SUCCESS")
        body = "cmd=create&action=Report&email=&fieldvalues=Topic%21Login+page%7CVersion%212.1&feedback=Works+well%7CThanks&sn="
        got = posted(receiver)
        check(got == [("POST", FEEDBACK_PATH, "application/x-www-form-urlencoded", body)],
              "the form posts exactly %r (got %r)" % (body, got))
        check(not rt.windows_named(TITLE), "the form's window is gone after the request")

        # Awkward text in names, values, e-mail and sn; empty names; a refused answer.
        receiver.state.feedback_reply = "success"
        email, sn, value = "me+you@example.test", "SN 42 & more", "x & y=%z \u00e9\u20ac"
        wid = open_form(rt, "FEEDBACK;T;Bug Report;%s;%s;Name=1,,%%x,;%s" % (receiver.url, email, sn), 4)
        edit_value_cell(wid, 3, value)
        type_free_text(wid, 4, ["one", "", "three|four"])
        press_ok(wid, 4)
        dismiss_message("Feedback Submission Failed")
        check(rt.reply() == "SUCCESS", "a refused post is still answered SUCCESS")
        body = form(("cmd", "create"), ("action", "Bug Report"), ("email", email),
                    ("fieldvalues", "Name=1!|!|%x!" + value + "|!"), ("feedback", "one||three|four"), ("sn", sn))
        got = posted(receiver)
        check(got == [("POST", FEEDBACK_PATH, "application/x-www-form-urlencoded", body)],
              "blank labels, untouched rows and awkward characters post as %r (got %r)" % (body, got))
        check(not rt.windows_named(TITLE), "no window is left after a refused post")
    finally:
        rt.quit()
        rt.cleanup()
        receiver.close()


def cancel_and_unreachable_receiver():
    receiver = start_receiver()
    rt = ResidentRuntime(receiver)
    try:
        wid = open_form(rt, "FEEDBACK;T;Report;%s;a@b.test;;" % receiver.url, 0)
        type_free_text(wid, 0, ["not sent"])
        press_cancel(wid, 0)
        check(rt.reply() == "SUCCESS", "Cancel is answered SUCCESS")
        check(posted(receiver) == [], "Cancel posts nothing")
        check(find(find_app("TernvaleRT"), role="label", name="Feedback Sent to Vendor", showing=True, timeout=1)
              is None, "Cancel shows no message")
        check(not rt.windows_named(TITLE), "the cancelled form's window is gone, not hidden")

        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        closed = "http://127.0.0.1:%d/feedback.php" % s.getsockname()[1]
        s.close()
        wid = open_form(rt, "FEEDBACK;T;Report;%s;;;" % closed, 0)
        press_ok(wid, 0)
        dismiss_message("Feedback Submission Failed")
        check(rt.reply() == "SUCCESS", "a refused connection is still answered SUCCESS")
    finally:
        rt.quit()
        rt.cleanup()
        receiver.close()


STAND_IN_OPENER = """#!/bin/sh
# Stand-in for the desktop's URL opener: records each address it is given.
printf '%s\\n' "$*" >> "$OPENER_LOG"
"""


def webpage_and_none():
    receiver = start_receiver()
    root = tempfile.mkdtemp(prefix="opener-")
    bin_dir = os.path.join(root, "bin")
    os.mkdir(bin_dir)
    opener = os.path.join(bin_dir, "xdg-open")
    write(opener, STAND_IN_OPENER)
    os.chmod(opener, 0o755)
    log = os.path.join(root, "opened.txt")
    rt = ResidentRuntime(receiver, {"PATH": bin_dir + ":" + os.environ["PATH"], "OPENER_LOG": log})
    try:
        table = [
            ("Webpage", "https://example.test/page?a=1&b=2", True),
            ("WEBPAGE", "HTTP://EXAMPLE.TEST/Upper", True),
            ("webpage", "file:///etc/passwd", False),
            ("Webpage", "javascript:alert(1)", False),
            ("Webpage", "ftp://example.test/", False),
            ("Webpage", "-http://example.test/", False),
            ("Webpage", "", False),
        ]
        for action, url, _ in table:
            check(rt.ask("FEEDBACK;Page;%s;%s;;a,b;" % (action, url)) == "SUCCESS",
                  "%s %r is answered SUCCESS" % (action, url))
        opened = [url for _, url, opens in table if opens]
        wait_for(lambda: (read(log) or "").count("\n") >= len(opened))
        time.sleep(0.5)
        got = (read(log) or "").splitlines()
        check(got == opened, "only the http and https addresses reach the opener (got %r)" % got)

        for action in ("None", "NONE", "none"):
            check(rt.ask("FEEDBACK;Left Behind;%s;%s;;a,b;" % (action, receiver.url)) == "SUCCESS",
                  "%s is answered SUCCESS" % action)
        check(rt.ask("FEEDBACK;Six;Report;%s;;a" % receiver.url) == "InvalidParameterCount",
              "six fields are answered InvalidParameterCount")
        time.sleep(1.5)
        for title in (TITLE, "Left Behind", "Page", "Six"):
            check(not rt.windows_named(title), "no window %r is left, shown or hidden" % title)
        check(posted(receiver) == [], "Webpage and None post nothing")
        check(rt.ask("ECHO;still here") == "still here", "the runtime goes on answering")
    finally:
        rt.quit()
        rt.cleanup()
        receiver.close()
        shutil.rmtree(root, ignore_errors=True)


def without_display():
    receiver = start_receiver()
    rt = Runtime(display=False)
    try:
        reply = os.path.join(rt.root, "reply.txt")
        code = rt.run([reply, "FEEDBACK;T;Report;%s;;a,b;sn" % receiver.url], timeout=PATIENCE)
        check(code == 0 and read(reply) == "SUCCESS", "without a display FEEDBACK still ends with SUCCESS (got %r, %r)"
              % (code, read(reply)))
        check(posted(receiver) == [], "and posts nothing")
    finally:
        rt.cleanup()
        receiver.close()


if __name__ == "__main__":
    run_cases([
        ("the form posts edited cells", form_posts_edited_cells),
        ("Cancel and an unreachable receiver", cancel_and_unreachable_receiver),
        ("Webpage and None", webpage_and_none),
        ("no display", without_display),
    ])
    print("all feedback form checks passed", flush=True)
