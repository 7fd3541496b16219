"""Helpers for the builder tools' end-to-end tests: a fresh HOME, a stand-in xdg-open that
records what it is asked to open, the staged tool copied into it, the main window's
controls, the tools' message box and standard error, and source entries that no build may
take over in part."""
import contextlib
import os
import shutil
import socket
import stat
import tempfile
import time

from suite_e2e import (PATIENCE, ProgramWindow, check, click_button, close_window, copy_stage, error_text, extents,
                       find, find_all, names, text_of, wait_exit, wait_until)
from suite_e2e import mouse_click  # noqa: F401  (the tools' tests take it from here)


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def listing(folder):
    """Every path under the folder, relative to it, with the size of each file."""
    paths = []
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            size = os.lstat(path).st_size if name in files else None
            paths.append((os.path.relpath(path, folder), size))
    return sorted(paths, key=repr)


def make_socket(path):
    with socket.socket(socket.AF_UNIX) as s:
        s.bind(path)  # the socket's file stays when it is closed


# Source entries that a build cannot take whole: each is made, built over, and removed again.
SPECIAL_ENTRIES = (
    ("a FIFO", "pipe", os.mkfifo),
    ("a socket", "sock", make_socket),
    ("a link to a device", "null", lambda path: os.symlink("/dev/null", path)),
    ("a dangling link", "gone", lambda path: os.symlink("nothing-there", path)),
    ("a looping folder link", "again", lambda path: os.symlink(".", path)),
)


def check_special_entries_refused(tool, folder, message):
    """Builds once with each special entry in the folder: the build shows the message alone
    and names the entry on standard error."""
    for what, name, make in SPECIAL_ENTRIES:
        path = os.path.join(folder, name)
        make(path)
        tool.press_with_mouse("BuildBtn")
        tool.expect_message(message)
        check(wait_until(lambda: '"%s"' % path in tool.stderr_text()) is not None,
              "%s is named on standard error (got %r)" % (what, tool.stderr_text()[-300:]))
        os.remove(path)


class Sandbox:
    """A fresh HOME and a folder on PATH with a stand-in xdg-open that appends each of its
    arguments, one a line, to opened.log."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="e2e-tool-")
        self.home = os.path.join(self.root, "home")
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.home)
        os.makedirs(self.bin)
        self.log = os.path.join(self.root, "opened.log")
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n" % self.log)
        os.chmod(opener, 0o755)
        self.extra_env = {}
        self.tools = []
        self.path = None

    def env(self):
        return {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "PATH": self.bin + ":" + os.environ.get("PATH", ""), **self.extra_env}

    def opened(self, count, timeout=PATIENCE):
        """The lines of opened.log once it holds at least count of them."""
        def lines():
            got = []
            if os.path.exists(self.log):
                with open(self.log) as f:
                    got = f.read().splitlines()
            return (got,) if len(got) >= count else None  # a tuple: no line yet is an answer too
        found = wait_until(lines, timeout)
        return found[0] if found else []

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def start(self):
        """Starts the copied tool; every tool started is killed when the test ends."""
        tool = ToolWindow(self.program, self.path, self)
        self.tools.append(tool)
        return tool

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


@contextlib.contextmanager
def tool_test(program, settings=(), extra_env=None):
    """A sandbox with the staged tool copied into it and its settings file written (one
    key=value a line); prints PASS when the body ends without failing and the tools wrote no
    toolkit warning, and kills the tools and removes the sandbox in any case."""
    sandbox = Sandbox()
    sandbox.extra_env.update(extra_env or {})
    sandbox.program = program
    try:
        sandbox.path = copy_stage(program, sandbox.root)
        with open(os.path.join(os.path.dirname(sandbox.path), program + ".conf"), "w") as f:
            f.writelines(line + "\n" for line in settings)
        yield sandbox
        for tool in sandbox.tools:
            tool.kill()
        print("PASS")
    finally:
        for tool in sandbox.tools:
            tool.kill()
        sandbox.remove()


class ToolWindow(ProgramWindow):
    """One running builder tool and the controls of its main window."""

    def __init__(self, program, path, sandbox):
        super().__init__(program, path, env=sandbox.env())

    def stderr_text(self):
        """What the tool has written on standard error so far."""
        return error_text(self.proc)

    def check_content_size(self, width, height):
        content = find(self.frame, ident="content")
        check(content is not None and extents(content)[2:] == (width, height),
              "the content area is %d by %d, the menu bar outside it" % (width, height))

    def text(self, name):
        return text_of(self.control(name))

    def record_shown(self):
        """The row the record popup shows (its name is its label's)."""
        selection = self.control("RecordPopup").querySelection()
        return selection.getSelectedChild(0).name if selection.nSelectedChildren else None

    def set_text(self, name, text):
        field = self.control(name)
        field.queryEditableText().setTextContents(text)
        check(wait_until(lambda: text_of(field) == text) is not None, "%s holds %r" % (name, text))

    def message_boxes(self):
        """The message boxes on screen: (label text, button captions) of each."""
        boxes = []
        for node in find_all(self.app, "label", ident="MessageText", showing=True):
            window = node.parent
            while window is not None and window.getRoleName() not in ("frame", "dialog", "alert"):
                window = window.parent
            boxes.append((text_of(node), names(window, "push button", showing=True), window))
        return boxes

    def expect_message(self, text, timeout=PATIENCE):
        """Waits for exactly one message box, checks its whole text and its one OK button,
        and presses OK."""
        boxes = wait_until(lambda: self.message_boxes() or None, timeout)
        check(boxes is not None, "a message box appears for %r" % text)
        check(len(boxes) == 1, "one message box is shown (got %d)" % len(boxes))
        label, buttons, window = boxes[0]
        check(label == text, "the message box reads %r (got %r)" % (text, label))
        check(buttons == ["OK"], "its one button is OK (got %r)" % buttons)
        click_button(window, "OK")
        check(wait_until(lambda: not self.message_boxes()) is not None, "OK closes the box")
        time.sleep(0.3)
        check(not self.message_boxes(), "no second box follows")

    def close(self):
        close_window(self.wid)
        return wait_exit(self.proc)


def save_failure_box(tool, path, reason, buttons):
    """Waits for the one box that says the records could not be saved, the tool still running;
    checks that it names the options file and the reason and has the buttons; gives its window."""
    boxes = wait_until(lambda: tool.message_boxes() or tool.proc.poll() is not None or None)
    check(tool.proc.poll() is None, "the tool is still running (it ended with %s)" % tool.proc.returncode)
    check(boxes is not None and len(tool.message_boxes()) == 1, "one message box appears")
    label, shown, window = tool.message_boxes()[0]
    check(path in label and reason in label, "it names the options file and the reason (got %r)" % label)
    check(shown == buttons, "its buttons are %r (got %r)" % (buttons, shown))
    return window


def press_in_box(tool, window, caption):
    click_button(window, caption)
    check(wait_until(lambda: not tool.message_boxes()) is not None, "%s closes the box" % caption)


def quit_after_save_failure(tool, path, reason, old):
    """Closes the window with the save still failing and answers Quit: the tool ends with exit
    code 0, the old options file stays whole and no temporary file is left beside it."""
    close_window(tool.wid)
    press_in_box(tool, save_failure_box(tool, path, reason, ["Quit", "Cancel"]), "Quit")
    check(wait_exit(tool.proc) == 0, "Quit ends the tool with exit code 0")
    check(read(path) == old, "the old options file stays whole")
    check(sorted(os.listdir(os.path.dirname(path))) == [os.path.basename(path)], "no temporary file is left")
