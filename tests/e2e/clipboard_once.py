"""What the tests of a clipboard request carried once share: a program for RUN requests that writes
down which runtime ran it, each time; owners that give a time of their own for their take of the
clipboard; a client that is no runtime holding the carrier selection; what a running runtime says
on standard error, read as it says it; and whether an owner still serves its text whole."""
import os
import shutil
import subprocess
import tempfile
import threading

from Xlib import X, Xatom, display
from Xlib.protocol import request

from runtime_e2e import PATIENCE, Runtime, check, wait_for, wait_for_file, write

# Said by a runtime that leaves the clipboard's requests to another program on the display (another
# runtime's window names itself RUNTIME_HOLDER), and by one whose take of the clipboard the display
# server refused.
LEFT_TO_ANOTHER = ("The clipboard's requests are left to the program holding this display's selection "
                   "TERNVALERT_CLIPBOARD_CARRIER")
RUNTIME_HOLDER = 'which names itself "TernvaleRT clipboard carrier"'
REFUSED = "A clipboard request is left with its owner: the display server refused the runtime's take"

# What an owner answers TIMESTAMP with: a time 5 s before its real take ("past"), none ("zero"), a
# time far off ("far"), its take's own ("true"), or nothing at all, though it lists it ("never").
KINDS = ["past", "zero", "far", "never", "true"]
FAR_OFF = 0xFFFFFF00

STAMP = None  # the display, window and property for reading the server's time


def server_time():
    """The display server's time now: the time it stamps a change of a property of ours with."""
    global STAMP
    if STAMP is None:
        d = display.Display()
        w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        STAMP = (d, w, d.intern_atom("CLIP_ONCE_STAMP"))
    d, w, atom = STAMP
    w.change_property(atom, Xatom.STRING, 8, b"", mode=X.PropModeAppend)
    d.flush()
    while True:
        e = d.next_event()
        if e.type == X.PropertyNotify and e.atom == atom:
            return e.time


def owner_kw(kind):
    """The PieceOwner arguments of an owner that took the clipboard now and answers TIMESTAMP as
    `kind` says."""
    taken = server_time()
    answer = {"past": (taken - 5000) & 0xFFFFFFFF, "zero": 0, "far": FAR_OFF, "never": "never", "true": taken}
    return {"take_time": taken, "timestamp": answer[kind]}


class Counter:
    """A program for RUN requests: each run adds a line, the home folder of the runtime that ran it
    (each test runtime has its own), whichever user runs it."""

    def __init__(self, folder=None):
        self.own = folder is None  # a folder of its own, removed by cleanup
        folder = folder or tempfile.mkdtemp(prefix="rt-count-")
        self.folder = folder
        os.chmod(folder, 0o755)
        self.path = os.path.join(folder, "count.sh")
        self.runs_file = os.path.join(folder, "runs.txt")
        with open(self.path, "w") as f:
            f.write('#!/bin/sh\necho "$HOME" >> "%s"\n' % self.runs_file)
        os.chmod(self.path, 0o755)
        open(self.runs_file, "w").close()
        os.chmod(self.runs_file, 0o666)

    def request(self):
        return "RUN;" + self.path

    def cleanup(self):
        if self.own:
            shutil.rmtree(self.folder, ignore_errors=True)

    def runs(self):
        """The home folders of the runtimes that ran it, one per run."""
        try:
            with open(self.runs_file) as f:
                return f.read().split()
        except FileNotFoundError:
            return []


class Said:
    """The lines a started runtime says on standard error, read while it runs; the runtime's
    `stderr` holds them all once it ended."""

    def __init__(self, rt):
        self.rt, self.lines = rt, []
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.rt.proc.stderr:
            self.lines.append(line.decode("utf-8", "replace").rstrip("\n"))

    def count(self, words):
        return sum(words in line for line in list(self.lines))

    def wait(self, words, timeout=PATIENCE):
        return wait_for(lambda: self.count(words) > 0, timeout=timeout)

    def ended(self):
        """After the runtime ended: the lines it said, all read."""
        self.thread.join(timeout=PATIENCE)
        self.rt.stderr = "\n".join(self.lines)
        return self.lines


class OtherUserRuntime(Runtime):
    """A runtime run by another user ("nobody"), in folders of its own that this test still writes
    its control file into."""
    USER = "nobody"

    def __init__(self):
        super().__init__()
        import pwd
        user = pwd.getpwnam(self.USER)
        os.chmod(self.root, 0o755)
        for folder, _, files in os.walk(self.home):
            os.chown(folder, user.pw_uid, user.pw_gid)
        os.chown(self.shared, user.pw_uid, user.pw_gid)
        self.ids = (user.pw_uid, user.pw_gid)

    def start(self, args=(), env=None, cwd=None):
        uid, gid = self.ids
        self.proc = subprocess.Popen(["setpriv", "--reuid=%d" % uid, "--regid=%d" % gid, "--clear-groups", self.exe,
                                      *args], env=self.env(env), cwd=cwd or self.root, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        return self.proc


def keep_running(rt):
    """Starts a keep-running runtime; the lines it says are read as it runs."""
    write(rt.control, "REQUEST:RUNUNTILQUIT")
    rt.start()
    said = Said(rt)
    check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "the runtime keeps running")
    return said


def quit_runtime(rt, said):
    write(rt.control, "REQUEST:QUIT")
    code = rt.wait()
    said.ended()
    return code


class Squatter:
    """A client that is no runtime holding the carrier selection by a window named `name` (None:
    unnamed), until it lets go: "destroy" its window, "disown" the selection, or "close" its
    connection."""

    def __init__(self, name):
        self.d = display.Display()
        self.window = self.d.screen().root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        if name is not None:
            self.window.change_property(Xatom.WM_NAME, Xatom.STRING, 8, name)
        self.selection = self.d.intern_atom("TERNVALERT_CLIPBOARD_CARRIER")
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        self.d.sync()
        self.holds = self.d.get_selection_owner(self.selection) == self.window
        self.closed = False

    def let_go(self, how):
        if how == "destroy":
            self.window.destroy()
        elif how == "disown":
            request.SetSelectionOwner(display=self.d.display, window=X.NONE, selection=self.selection,
                                      time=X.CurrentTime)
        if how != "close":
            self.d.sync()
        self.close()

    def close(self):
        if not self.closed:
            self.closed = True
            self.d.close()


def serves_whole(text, case=""):
    """None when the clipboard's owner, after the runtime ended, serves its text whole to a reader;
    else what it did (after `case`, when given)."""
    prefix = case + ": " if case else ""
    try:
        got = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                             capture_output=True, timeout=PATIENCE).stdout
    except subprocess.TimeoutExpired:
        return prefix + "after the runtime ended, the owner answers nobody"
    if got != text:
        return prefix + "after the runtime ended, the owner answers %d bytes of its %d" % (len(got), len(text))
    return None
