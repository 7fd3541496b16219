"""The screen reader itself, for end-to-end tests: orca started on the test's own display, D-Bus
session and accessibility bus, speaking through a speech-dispatcher of its own whose output goes
nowhere (its dummy module over libao's null driver), and what it speaks read from its debug file.

orca writes its debug file through a buffered file, which it flushes only when the buffer fills;
a terminal is written line by line, so the debug file is a pseudo-terminal this module reads as
orca writes. Each "SPEECH OUTPUT: '...'" line is one utterance."""
import os
import ctypes
import re
import shutil
import signal
import subprocess
import threading
import time
import tty

from suite_e2e import PATIENCE, check, press_keys, wait_until, xdotool

# What orca speaks is logged as SPEECH OUTPUT: 'text' followed by its voice; a key it echoes has a
# space before the voice, and key echo is off anyway.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\{")
SPEECHD_CONF = """AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
LogDir "{folder}"
"""


# The real pgrep for every question but orca's own; orca refuses to start while another orca of
# the same user runs, even on another display and bus, as parallel tests do.
PGREP = """#!/bin/sh
for word in "$@"; do
    case "$word" in *orca*) exit 1 ;; esac
done
exec {real} "$@"
"""


# The orca whose speech the tests expect, word for word: another major version says other words
# (roles, states, the order of context), which would read as the programs' faults.
ORCA_MAJOR = 43

# speech-dispatcher's own idle end, a backstop for when the test cannot end it. It must outlast the
# longest test under load: at 60 s, two tests side by side each had orca fall silent past their
# first minute (the About box opened then was never read), and never at 900.
SPEECHD_IDLE = 900


def check_orca_version():
    """Fails, saying what to install, unless orca is of the major version the expected speech was
    taken from. A failure rather than a skip: a skipped check would pass a machine that checks
    no speech at all."""
    try:
        out = subprocess.run(["orca", "--version"], capture_output=True, text=True, timeout=PATIENCE)
        found = out.stdout.strip() or out.stderr.strip()
    except (OSError, subprocess.TimeoutExpired) as e:
        found = "none (%s)" % e
    major = re.match(r"(?:orca\s+)?(\d+)", found, re.IGNORECASE)
    check(major is not None and int(major.group(1)) == ORCA_MAJOR,
          "orca %d is installed (found %r): the expected speech was taken from orca %d; install Debian's "
          "orca %d (scripts/install-deps.sh) to run the screen reader tests" % (ORCA_MAJOR, found, ORCA_MAJOR,
                                                                               ORCA_MAJOR))


def _ends_with_test():
    """In the child before it runs: it gets SIGTERM when the test's process ends, however."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Orca:
    """orca running with speech read back; utterances() lists what it has said so far."""

    def __init__(self, folder):
        check_orca_version()
        self.folder = folder
        self.lines = []
        self.lock = threading.Lock()
        env = self._environment()
        self.speechd = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", str(SPEECHD_IDLE), "-C", os.path.join(folder, "speechd"), "-S", self.socket,
             "-L", folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_ends_with_test)
        self.stopped = False
        signal.signal(signal.SIGTERM, self._on_term)
        check(wait_until(lambda: os.path.exists(self.socket) or self.speechd.poll() is not None) and
              self.speechd.poll() is None, "speech-dispatcher runs with its null output")
        master, slave = os.openpty()
        tty.setraw(slave)
        self.master = master
        self.log = open(os.path.join(folder, "orca-debug.txt"), "w")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.proc = subprocess.Popen(
            ["orca", "--disable", "braille,key-echo", "--debug-file", os.ttyname(slave), "-u", os.path.join(folder, "orca-prefs")],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_ends_with_test)
        # The terminal stays open here as long as orca runs: a terminal that no one holds open
        # ends its reader's input.
        self.slave = slave
        check(self.wait_for_line("SPEECH: Using speech server factory", PATIENCE),
              "orca starts and speaks through speech-dispatcher")
        check(self.wait_for_line("ORCA: Startup complete", PATIENCE), "orca listens to the accessibility bus")

    def _environment(self):
        """orca's world: a home of its own (settings, dconf), speech-dispatcher's socket, libao's
        null driver, and a pgrep that finds no other orca (PGREP)."""
        folder = self.folder
        home = os.path.join(folder, "home")
        shim = os.path.join(folder, "bin")
        for d in (home, shim, os.path.join(folder, "speechd"), os.path.join(folder, "orca-prefs")):
            os.makedirs(d, exist_ok=True)
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        with open(os.path.join(folder, "speechd", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(folder=folder))
        pgrep = os.path.join(shim, "pgrep")
        with open(pgrep, "w") as f:
            f.write(PGREP.format(real=shutil.which("pgrep") or "/usr/bin/pgrep"))
        os.chmod(pgrep, 0o755)
        self.socket = os.path.join(folder, "speechd.sock")
        env = dict(os.environ)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   SPEECHD_ADDRESS="unix_socket:" + self.socket, PATH=shim + ":" + env.get("PATH", ""))
        return env

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *whole, pending = pending.split(b"\n")
            text = [line.decode(errors="replace") for line in whole]
            self.log.write("".join(line + "\n" for line in text))
            self.log.flush()
            with self.lock:
                self.lines.extend(text)

    def mark(self):
        """A place in orca's output: what it says after it is said() from it."""
        with self.lock:
            return len(self.lines)

    def said(self, since=0):
        with self.lock:
            lines = self.lines[since:]
        return [m.group(1) for m in map(SPEECH.search, lines) if m]

    def wait_for_line(self, text, timeout=PATIENCE):
        def seen():
            with self.lock:
                return any(text in line for line in self.lines)
        return wait_until(lambda: seen() or self.proc.poll() is not None, timeout) and self.proc.poll() is None

    def wait_said(self, since, predicate, timeout=PATIENCE / 2):
        """Waits until what orca said since the mark satisfies the predicate, then until orca has
        been quiet a moment (the rest of that arrival said), and returns it all."""
        got = wait_until(lambda: predicate(self.said(since)), timeout)
        if got is None:
            return None
        return self.settled(since)

    def settled(self, since, quiet=0.8, timeout=PATIENCE / 2):
        """What orca said since the mark, once its output has stopped growing for a moment."""
        end = time.time() + timeout
        count, still = self.mark(), time.time()
        while time.time() < end:
            time.sleep(0.1)
            now = self.mark()
            if now != count:
                count, still = now, time.time()
            elif time.time() - still >= quiet:
                break
        return self.said(since)

    def _on_term(self, signum, _frame):
        """A test ended from outside (a time limit, Ctrl+C) takes orca and speech-dispatcher along."""
        self.stop()
        raise SystemExit(128 + signum)

    def stop(self):
        if self.stopped:
            return
        self.stopped = True
        for proc in (self.proc, self.speechd):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        os.close(self.slave)
        os.close(self.master)


def activate(orca, wid, until=None):
    """Gives the window the keyboard, as a window manager does, and returns what orca says of it
    (its title, then the control that has the focus; or until it says that) once orca is quiet."""
    start = orca.mark()
    xdotool("windowfocus", "--sync", wid)
    said = orca.wait_said(start, lambda got: until in got if until else len(got) >= 2)
    return said or orca.said(start)


def arrival(orca, wid, *keys, until=None):
    """What orca says for the keys pressed in the window, once it has said something (or what
    `until` waits for: a busy machine may hold back part of an arrival longer than orca's quiet
    moment) and gone quiet again; what it said so far when that never comes."""
    start = orca.mark()
    press_keys(wid, *keys)
    said = orca.wait_said(start, until or (lambda got: bool(got)))
    return said or orca.said(start)


def saying(*texts):
    """For `until`: waits until orca has said each of the texts (something, for none)."""
    return lambda got: bool(got) and all(t in " | ".join(got) for t in texts if t)


def words(text, word):
    """How many times the word (or words) stands in the text as whole words."""
    return len(re.findall(r"(?<![\w-])%s(?![\w-])" % re.escape(word), text))


def check_field(said, what, name, role, value=None):
    """A field's arrival as orca says it: its name first (never its value where its name
    belongs), its name and its role each said once, its value said, and no "Selection
    deleted"."""
    text = " | ".join(said)
    check(said and said[0].startswith(name),
          "%s: orca says the field's name %r first (said %r)" % (what, name, text))
    check(words(text, name.rstrip(":")) == 1 and words(text, role) == 1,
          "%s: orca says the name %r and the role %r once each (said %r)" % (what, name, role, text))
    if value:
        check(value in text, "%s: orca says the value %r (said %r)" % (what, value, text))
    check("Selection deleted" not in text, "%s: orca never says \"Selection deleted\" (said %r)" % (what, text))
