"""Helpers for end-to-end tests: start staged programs and drive them as a user would,
through the accessibility tree (pyatspi) and xdotool."""
import atexit
import faulthandler
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

# Every look through the tree goes through look(); the tests take it from here.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from a11y_tree import look, where  # noqa: E402,F401

# A test ended by its time limit (own-home.sh sends SIGTERM) says where each of its threads was.
faulthandler.register(signal.SIGTERM, all_threads=True, chain=True)

STAGE = os.environ.get("SUITE_STAGE", os.path.join(os.path.dirname(__file__), "../../build/stage"))


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message, flush=True)


def staged(program):
    return os.path.join(STAGE, program, program)


def copy_stage(program, dest_root=None):
    """A fresh copy of a staged program folder; returns the executable's path."""
    root = dest_root or tempfile.mkdtemp(prefix="e2e-")
    target = os.path.join(root, program)
    shutil.copytree(os.path.join(STAGE, program), target, symlinks=True)
    return os.path.join(target, program)


# A line of the toolkit's log at level CRITICAL or WARNING, from any of its libraries (GLib and its
# GObject, GIO and other domains, Gdk, Gtk, Atk). A program started by start() that writes one on
# standard error fails the test, checked once the program has ended.
TOOLKIT_WARNING = re.compile(r"\b(?:GLib(?:-\w+)?|GObject|Gdk\w*|Gtk|Atk)-(?:CRITICAL|WARNING)\b")
_unchecked = []


def start(path, args=(), env=None, cwd=None, a11y=True):
    """Starts a program; with a11y False it does not register with the accessibility bus (a
    program that registers while this process is not listening can stall for seconds). Its
    standard error goes to a file (error_text reads it), so that it never fills a pipe."""
    e = dict(os.environ)
    e.setdefault("GTK_A11Y", "atspi")
    e["NO_AT_BRIDGE"] = "0" if a11y else "1"
    if env:
        e.update(env)
    errors = tempfile.TemporaryFile()
    proc = subprocess.Popen([path, *args], env=e, cwd=cwd, stdout=subprocess.PIPE, stderr=errors)
    proc.error_file = errors
    _unchecked.append(proc)
    return proc


def error_text(proc):
    """What the program has written on standard error so far."""
    proc.error_file.seek(0)
    return proc.error_file.read().decode(errors="replace")


def toolkit_warnings(proc):
    return [line for line in error_text(proc).splitlines() if TOOLKIT_WARNING.search(line)]


def check_quiet(proc):
    """Fails when the ended program wrote a toolkit warning on standard error."""
    if proc not in _unchecked:
        return
    _unchecked.remove(proc)
    lines = toolkit_warnings(proc)
    if lines:
        fail("%s wrote %d toolkit warning lines on standard error:\n%s"
             % (os.path.basename(proc.args[0]), len(lines), "\n".join(lines)))


@atexit.register
def _check_quiet_at_exit():
    """Programs the test left running are stopped and checked as the test ends; a failure
    here sets the exit code itself (an exit handler cannot change it otherwise)."""
    try:
        for proc in list(_unchecked):
            stop(proc)
    except SystemExit:
        sys.stdout.flush()
        os._exit(1)


# The longest a test waits for a state by default. Waits end as soon as the state is reached, so
# the allowance is long: a loaded machine may take many seconds to start or end a program.
PATIENCE = 60.0


def wait_until(predicate, timeout=PATIENCE, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        try:
            value = predicate()
        except Exception:  # the tree changes while we look
            value = None
        if value:
            return value
        time.sleep(step)
    return None


def find_app(name, timeout=PATIENCE):
    def look_once():
        desktop = pyatspi.Registry.getDesktop(0)
        return next(look(desktop, where(lambda app: app.name == name), first=1, last=1), None)
    return wait_until(look_once, timeout)


def matches(node, role=None, name=None, ident=None, showing=None, focused=None):
    """Whether the node has the role, the name and the accessible id asked for (None: any), and
    is shown and focused as asked."""
    return ((role is None or node.getRoleName() == role) and (name is None or node.name == name)
            and (ident is None or node.accessibleId == ident)
            and (showing is None or node.getState().contains(pyatspi.STATE_SHOWING) == showing)
            and (focused is None or node.getState().contains(pyatspi.STATE_FOCUSED) == focused))


def find(root, role=None, name=None, ident=None, timeout=PATIENCE / 2, showing=None, focused=None):
    """The first node under the root (itself included) that matches, once one does, or None."""
    def look_once():
        return next(look(root, where(lambda node: matches(node, role, name, ident, showing, focused))), None)
    return wait_until(look_once, timeout)


def find_all(root, role=None, name=None, ident=None, showing=None):
    """Every node under the root (itself included) that matches, in tree order, as the tree is now."""
    return list(look(root, where(lambda node: matches(node, role, name, ident, showing))))


def names(root, role, showing=None):
    """The names of the nodes of the role under the root, in tree order, as the tree is now."""
    return list(look(root, lambda node: node.name if matches(node, role, showing=showing) else None))


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return node.name


def click(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("click", "press", "activate"):
            action.doAction(i)
            return
    action.doAction(0)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)


def window_id(title, pid=None, timeout=PATIENCE):
    def search():
        args = ["search", "--onlyvisible", "--name", "^%s$" % title]
        if pid:
            # Without --all a window matching either condition would do.
            args = ["search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % title]
        out = xdotool(*args).stdout.split()
        return out[0] if out else None
    return wait_until(search, timeout)


def window_origin(wid):
    """The screen position of the window's own top-left pixel, as xwininfo gives it. A window
    manager's frame (title bar, border) lies outside it, so clicks placed from it land where
    the window's contents are."""
    out = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True, timeout=20).stdout
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])


def press_keys(wid, *keys):
    """Gives the window the keyboard and presses the keys; the X server hands them over in order."""
    xdotool("windowfocus", "--sync", wid)
    for k in keys:
        xdotool("key", "--clearmodifiers", k)


def type_text(wid, text):
    xdotool("windowfocus", "--sync", wid)
    xdotool("type", "--delay", "20", text)


def type_into(wid, field, text):
    """Types the text at the end of the focused text field, one piece at a time, each piece once
    the field shows the one before. xdotool types a character that no key has by remapping a
    spare key for it; a program that reads the key after the next remapping would see the next
    character, so such characters go one by one, each retyped until the field shows it."""
    xdotool("windowfocus", "--sync", wid)
    start = text_of(field)
    pieces, run = [], ""
    for ch in text:
        if ch.isascii():
            run += ch
            continue
        if run:
            pieces.append(run)
            run = ""
        pieces.append(ch)
    if run:
        pieces.append(run)
    done = start
    for piece in pieces:
        for _ in range(5):
            xdotool("type", "--delay", "20", piece)
            if wait_until(lambda: text_of(field) == done + piece, 10) is not None:
                break
            shown = text_of(field)
            if len(shown) > len(done):  # a wrong character: take it out and type the piece again
                xdotool("key", *["BackSpace"] * (len(shown) - len(done)))
                wait_until(lambda: text_of(field) == done, 10)
        done += piece


def wait_exit(proc, timeout=PATIENCE):
    """The exit code, or None (the program is then killed) when it has not ended in time; fails
    when the program wrote a toolkit warning on standard error."""
    try:
        code = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        code = None
    check_quiet(proc)
    return code


def close_window(wid):
    """Sends WM_DELETE_WINDOW, as a window manager does when the close box is pressed."""
    subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support/x11_close_window.py"),
                    str(wid)], check=True, timeout=20)


def stop(proc):
    """Kills a program that is still running, waits for it and checks its standard error."""
    if proc.poll() is None:
        proc.kill()
        proc.wait()
    check_quiet(proc)


def mouse_click(node):
    """Clicks the middle of a node with the pointer. The move and the click go in one xdotool run,
    on one connection, so the display server takes the click where the move put the pointer.
    (xdotool's own wait for the move, --sync, never ends when the pointer is already there, or
    when the screen's edge stops it short of a point outside.)"""
    x, y, w, h = extents(node)
    cx, cy = x + w // 2, y + h // 2
    width, height = (int(v) for v in xdotool("getdisplaygeometry").stdout.split())
    if w <= 0 or h <= 0 or not (0 <= cx < width and 0 <= cy < height):
        fail("%s %r is not on the screen to click (at %d,%d, %dx%d)" % (node.getRoleName(), node.name, x, y, w, h))
    xdotool("mousemove", str(cx), str(cy), "click", "1")


def click_button(window, caption):
    """Clicks the window's push button of that caption with the pointer, once it is there."""
    button = find(window, role="push button", name=caption)
    if button is None:
        fail("the window has a button %s" % caption)
    mouse_click(button)


class ProgramWindow:
    """One running program whose main window is titled with the program's name, and the
    controls of that window, found by their accessible ids (the controls' own names)."""

    def __init__(self, program, path, env=None):
        self.program = program
        self.path = path
        self.proc = start(path, env=env)
        self.app = find_app(program)
        if self.app is None and self.proc.poll() is not None:
            fail("%s ended with %s: %s" % (program, self.proc.returncode,
                                           error_text(self.proc)))
        check(self.app is not None, "%s appears in the accessibility tree" % program)
        self.frame = find(self.app, role="frame", name=program)
        check(self.frame is not None, "its window is titled %s" % program)
        self.wid = window_id(program, self.proc.pid)
        check(self.wid is not None, "the window is on screen")

    def control(self, name):
        node = find(self.frame, ident=name)
        if node is None:
            fail("control %s is in the window" % name)
        return node

    def press(self, name):
        click(self.control(name))

    def press_with_mouse(self, name):
        """A button whose handler shows a modal box is pressed with the pointer: the
        accessibility bridge answers nothing while an action it started is still running."""
        mouse_click(self.control(name))

    def quit_with_ctrl_q(self):
        press_keys(self.wid, "ctrl+q")
        return wait_exit(self.proc)

    def kill(self):
        stop(self.proc)
