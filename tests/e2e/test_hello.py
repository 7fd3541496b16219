"""Hello in a real window: title, content size, counting label, Ctrl+Q and the close box, and a
display that hangs up on its first connection."""
import os
import socket
import subprocess
import tempfile
import threading

from suite_e2e import (check, extents, find, find_app, names, press_keys, staged, start, wait_exit, wait_until,
                       window_id, close_window)


def run_until_ctrl_q():
    proc = start(staged("Hello"))
    app = find_app("Hello")
    check(app is not None, "Hello appears in the accessibility tree")
    frame = find(app, role="frame", name="Hello")
    check(frame is not None, "the window is titled Hello")
    content = find(frame, ident="content")
    check(content is not None and extents(content)[2:] == (414, 111), "the content area is 414 by 111")
    title = find(frame, role="label", name="Hello World!")
    check(title is not None, "the label shows Hello World!")
    count = find(frame, role="label", ident="CountLabel")
    check(count is not None, "the count label is there")
    first = wait_until(lambda: count.name if count.name.isdigit() and int(count.name) >= 1 else None)
    check(first is not None, "the count label counts the seconds (%r)" % count.name)
    check(wait_until(lambda: count.name.isdigit() and int(count.name) > int(first)) is not None,
          "and goes on counting (%r after %s)" % (count.name, first))
    edit_items = [n for n in names(frame, "menu item") if n in ("Cut", "Copy", "Paste", "Delete", "Select All", "Undo")]
    check(len(edit_items) == 6, "the Edit menu holds its six items")
    wid = window_id("Hello", proc.pid)
    check(wid is not None, "the window is on screen")
    press_keys(wid, "ctrl+q")
    code = wait_exit(proc)
    check(code == 0, "Ctrl+Q quits with exit code 0 (got %r)" % code)


def run_until_close_box():
    proc = start(staged("Hello"), a11y=False)
    wid = window_id("Hello", proc.pid)
    check(wid is not None, "Hello shows its window again")
    close_window(wid)
    code = wait_exit(proc)
    check(code == 0, "the close box quits with exit code 0 (got %r)" % code)


class DroppingDisplay:
    """A display address that leads to the test's X server, except that it hangs up on the first
    connection as soon as it has accepted it, as a busy X server now and then does."""

    def __init__(self):
        real = os.environ["DISPLAY"].split(":")[1].split(".")[0]
        self.real_path = "/tmp/.X11-unix/X" + real
        self.listener, self.number = None, None
        for number in range(150, 250):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                s.bind("\0/tmp/.X11-unix/X%d" % number)
            except OSError:
                s.close()
                continue
            self.listener, self.number = s, number
            break
        check(self.listener is not None, "a free display number for the stand-in address")
        self.listener.listen(8)
        self.dropped = self.passed = 0
        self.auth = os.path.join(tempfile.mkdtemp(prefix="e2e-auth-"), "Xauthority")
        cookies = subprocess.run(["xauth", "list", os.environ["DISPLAY"]], capture_output=True, text=True).stdout.split()
        subprocess.run(["xauth", "-f", self.auth, "add", ":%d" % self.number, *cookies[1:3]] if cookies else
                       ["touch", self.auth], check=True, capture_output=True)
        threading.Thread(target=self._serve, daemon=True).start()

    def env(self):
        return {"DISPLAY": ":%d" % self.number, "XAUTHORITY": self.auth}

    def _serve(self):
        while True:
            client, _ = self.listener.accept()
            if self.dropped == 0:
                self.dropped += 1
                client.close()
                continue
            self.passed += 1
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.real_path)
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def run_through_dropped_connection():
    display = DroppingDisplay()
    proc = start(staged("Hello"), env=display.env(), a11y=False)
    wid = window_id("Hello", proc.pid)
    check(wid is not None and display.dropped == 1 and display.passed >= 1,
          "Hello shows its window although the display hung up on its first connection")
    close_window(wid)
    code = wait_exit(proc)
    check(code == 0, "and quits with exit code 0 by its close box (got %r)" % code)


if __name__ == "__main__":
    run_until_ctrl_q()
    run_until_close_box()
    run_through_dropped_connection()
