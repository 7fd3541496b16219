"""A display connection that one thread serves, for the tests' own X clients (clipboard owners).

python-xlib's display is not to be read by one thread while another reads or closes it: a
connection closed under a thread waiting in next_event ends that thread inside the library. So
every use of the display goes through its serving thread: events are handed to `handle` there,
other threads run their work there with `call`, and `close` asks that thread to close the
connection and waits for it. Work done before `start` (on the thread that made the display)
is the only exception: the thread is not running yet."""
import os
import queue
import select
import threading

from Xlib import display, error

WAIT = 60  # seconds that a call or a close waits for the serving thread at most


class ServedDisplay:
    def __init__(self, handle):
        self.d = display.Display()
        self.handle = handle  # called on the serving thread with each event
        self._calls = queue.SimpleQueue()
        self._wake_r, self._wake_w = os.pipe()
        self._stop = threading.Event()
        self.closed = threading.Event()  # set once the connection is closed
        self.thread = threading.Thread(target=self._serve, daemon=True)

    def start(self):
        self.thread.start()

    def on_thread(self):
        return threading.current_thread() is self.thread

    def call(self, fn, *args):
        """fn(*args), run on the serving thread (at once when called there); its result."""
        if self.on_thread() or not self.thread.is_alive():
            return fn(*args)
        done = threading.Event()
        box = {}

        def run():
            try:
                box["value"] = fn(*args)
            except BaseException as e:  # handed to the caller
                box["error"] = e
            done.set()
        self._calls.put(run)
        self._wake()
        if not done.wait(WAIT):
            raise TimeoutError("the display's serving thread did not run the call")
        if "error" in box:
            raise box["error"]
        return box.get("value")

    def close(self):
        """Ends the serving thread, which closes the connection; waits for it unless called there."""
        self._stop.set()
        if self.on_thread():
            return
        if self.thread.is_alive():
            self._wake()
            self.thread.join(WAIT)
        elif not self.closed.is_set():  # never started: this thread is the only one that used it
            self._close_connection()

    def _wake(self):
        try:
            os.write(self._wake_w, b"x")
        except OSError:
            pass

    def _close_connection(self):
        if self.closed.is_set():
            return
        self.closed.set()
        try:
            self.d.close()
        except Exception:
            pass
        for fd in (self._wake_r, self._wake_w):
            try:
                os.close(fd)
            except OSError:
                pass

    def _serve(self):
        try:
            while not self._stop.is_set():
                while True:
                    try:
                        self._calls.get_nowait()()
                    except queue.Empty:
                        break
                while not self._stop.is_set() and self.d.pending_events():
                    self.handle(self.d.next_event())
                if self._stop.is_set() or not self._calls.empty():
                    continue
                ready, _, _ = select.select([self.d, self._wake_r], [], [], 1.0)
                if self._wake_r in ready:
                    os.read(self._wake_r, 4096)
        except (error.ConnectionClosedError, OSError):
            pass
        finally:
            self._close_connection()
