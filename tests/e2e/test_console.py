"""Ferrowind in a real window: its controls, Write (never over a waiting request or another
user's file), Run and Read on /var/ticket/Control.data with the staged runtime beside it,
Read's refusals with their reasons, a request renamed over the reply while Read reads it,
replies with NULs and at the channel's limit, a reply of 64 KiB read by an accessibility
client, Run with a runtime that is no program, Clear Response, Init, the menus, Ctrl+Q and the
close box. As root, the test runs in a mount namespace of its own with a private /var/ticket."""
import ctypes
import os
import pwd
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

from suite_e2e import (PATIENCE, STAGE, ProgramWindow, check, click, close_window, copy_stage, error_text, extents,
                       fail, find, find_all, look, matches, mouse_click, names, press_keys, text_of, type_into,
                       wait_exit, wait_until, where)

TICKET = "/var/ticket"
CONTROL = os.path.join(TICKET, "Control.data")
INVALID = "Missing or Invalid Response File: " + CONTROL
HELD_REQUEST = " (the file held a request, not a reply)"
PENDING = "the file holds a request still waiting for its response; Read would delete it unanswered"
NOBODY = 65534
SECOND_NAME = os.path.join(TICKET, "own-file")


PRIVATE_TICKET = "SUITE_CONSOLE_PRIVATE_TICKET"


def in_private_ticket_folder():
    """As root, runs this script again in a mount namespace of its own with an empty
    /var/ticket (mode 1777), so that no other program on the machine shares the channel;
    returns True in the first run once that run has ended."""
    if os.geteuid() != 0 or os.environ.get(PRIVATE_TICKET):
        return False
    os.makedirs(TICKET, exist_ok=True)
    env = dict(os.environ, **{PRIVATE_TICKET: "1"})
    script = "mount -t tmpfs -o mode=1777 console-e2e %s && exec %s %s" % (TICKET, sys.executable,
                                                                           os.path.abspath(__file__))
    code = subprocess.call(["unshare", "--mount", "--propagation", "private", "sh", "-c", script], env=env)
    sys.exit(code)


def ensure_ticket_folder():
    if not os.path.isdir(TICKET):
        if os.geteuid() != 0:
            fail("%s is missing (the test command creates it as root)" % TICKET)
        os.makedirs(TICKET, exist_ok=True)
        os.chmod(TICKET, 0o1777)


def remove_control():
    if os.path.lexists(CONTROL):
        os.remove(CONTROL)


def write_control(data):
    remove_control()
    with open(CONTROL, "wb") as f:
        f.write(data)


def read_control():
    with open(CONTROL, "rb") as f:
        return f.read()


class Console(ProgramWindow):
    """One running console and the controls of its window."""

    def __init__(self, path, env=None):
        super().__init__("Ferrowind", path, env=env)

    def response(self):
        return text_of(self.control("ResponseMessageEdit"))

    def wait_response(self, expected, timeout=PATIENCE):
        return wait_until(lambda: self.response() == expected, timeout) is not None

    def set_request(self, text):
        """Types the request into the field, as a user would, replacing what it held."""
        field = self.control("RequestMessageEdit")
        field.queryComponent().grabFocus()
        wait_until(lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        press_keys(self.wid, "ctrl+a", "BackSpace")
        wait_until(lambda: text_of(field) == "")
        type_into(self.wid, field, text)
        check(wait_until(lambda: text_of(field) == text) is not None,
              "the request field holds %r (got %r)" % (text, text_of(field)))


COPIES = []


def console_copy(with_runtime):
    """A fresh copy of the staged console folder, with or without the runtime beside it."""
    root = tempfile.mkdtemp(prefix="e2e-console-")
    COPIES.append(root)
    path = copy_stage("Ferrowind", root)
    folder = os.path.dirname(path)
    if not with_runtime:
        for name in ("TernvaleRT", "TernvaleRT Libs", "TernvaleRT Resources", "Extensions"):
            target = os.path.join(folder, name)
            if os.path.isdir(target):
                shutil.rmtree(target)
            elif os.path.lexists(target):
                os.remove(target)
    return path


def check_design(c):
    content = find(c.frame, ident="content")
    check(content is not None and extents(content)[2:] == (918, 410), "the content area is 918 by 410")
    cx, cy = extents(content)[:2]
    places = {
        "RequestMessageEdit": (20, 46, 590, 34), "StaticText1": (20, 14, 123, 30),
        "ResponseMessageEdit": (20, 128, 878, 262), "StaticText2": (20, 84, 116, 34),
        "ClearResponseBtn": (143, 84, 140, 34), "CheckBtn": (622, 46, 70, 34), "RequestBtn": (694, 46, 70, 34),
        "RunBtn": (766, 46, 70, 34), "ResponseBtn": (838, 46, 70, 34),
    }
    for name, place in places.items():
        node = c.control(name)
        if node.parent.getRoleName() == "scroll pane":  # the text area sits in its scroller
            node = node.parent
        x, y, w, h = extents(node)
        got = (x - cx, y - cy, w, h)
        check(got == place, "%s is at %d, %d, %d by %d (got %r)" % ((name,) + place + (got,)))
    texts = {"StaticText1": "Request Message:", "StaticText2": "Response Message:",
             "ClearResponseBtn": "Clear Response", "RequestBtn": "Write", "RunBtn": "Run", "ResponseBtn": "Read",
             "CheckBtn": "Init"}
    for name, text in texts.items():
        check(c.control(name).name == text, "%s reads %r" % (name, text))
    check(c.response() == "" and text_of(c.control("RequestMessageEdit")) == "", "both text fields start empty")


def check_menus(c):
    menus = find_all(c.frame, "menu")
    menu_names = names(c.frame, "menu")
    check(menu_names == ["File", "Edit "], "the menu bar holds File and \"Edit \" (got %r)" % menu_names)
    file_items = names(menus[0], "menu item")
    check(file_items == ["Quit"], "the File menu holds Quit alone")
    edit_items = list(look(menus[1], lambda n: "-" if n.getRoleName() == "separator" else n.name, first=1, last=1))
    check(edit_items == ["Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"],
          "the Edit menu reads Undo, -, Cut, Copy, Paste, Delete, -, Select All (got %r)" % edit_items)
    # The Edit items work on the focused field: Select All then Copy puts the request on the clipboard.
    c.set_request("COPY;me")
    for name in ("Select All", "Copy"):
        mouse_click(menus[1])
        item = wait_until(lambda: next(look(menus[1], where(lambda n: matches(n, "menu item", name)
                                                            and extents(n)[0] >= 0)), None), 5)
        check(item is not None, "the Edit menu opens and shows %s" % name)
        mouse_click(item)
    clip = wait_until(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                             text=True, timeout=5).stdout == "COPY;me")
    check(clip is not None, "Edit > Select All and Edit > Copy copy the request field")


def check_read_cases(c):
    remove_control()
    c.press("ResponseBtn")
    check(c.wait_response(INVALID), "Read with no control file shows the missing or invalid text")

    write_control(b"REQUEST:ECHO;hello")
    c.press("ClearResponseBtn")
    check(c.wait_response(""), "Clear Response empties the response field")
    check(read_control() == b"REQUEST:ECHO;hello", "Clear Response leaves the control file in place")
    c.press("ResponseBtn")
    check(c.wait_response(INVALID + HELD_REQUEST), "Read of a REQUEST: file says that it held a request")
    check(not os.path.lexists(CONTROL), "and deletes that file")

    write_control(b"")
    c.press("ResponseBtn")
    check(c.wait_response(INVALID + " (the file was empty)"), "Read of an empty file says that it was empty")
    check(not os.path.lexists(CONTROL), "and deletes that file")

    write_control("response:Zeile 1\nGrüße ✓".encode())
    c.press("ResponseBtn")
    check(c.wait_response("Zeile 1\nGrüße ✓"), "a lower-case RESPONSE: file shows its reply over two lines")
    check(not os.path.lexists(CONTROL), "and is deleted")

    if os.geteuid() == 0:
        write_control(b"RESPONSE:planted")
        os.chown(CONTROL, NOBODY, NOBODY)
        c.press("ClearResponseBtn")
        c.wait_response("")
        c.press("ResponseBtn")
        check(c.wait_response(INVALID + " (the file belongs to another user)"),
              "another user's response file is not taken, and the reason is said")
        check(read_control() == b"RESPONSE:planted", "and is left in place")
        remove_control()

    refusals = [  # (what, make the control file, reason)
        ("a link", lambda: os.symlink("/etc/hostname", CONTROL), "the file is a symbolic link"),
        ("a FIFO", lambda: os.mkfifo(CONTROL, 0o600), "the file is not a regular file"),
        ("a second name", lambda: os.link(SECOND_NAME, CONTROL), "the file has more than one name (a hard link)"),
    ]
    with open(SECOND_NAME, "wb") as f:
        f.write(b"RESPONSE:forged")
    for what, make, reason in refusals:
        remove_control()
        make()
        c.press("ResponseBtn")
        check(c.wait_response("%s (%s)" % (INVALID, reason)), "Read of %s says: %s" % (what, reason))
        check(os.path.lexists(CONTROL), "and leaves it in place")
    remove_control()
    os.remove(SECOND_NAME)


NUL_MARK = "\u2400"
SHOWN_BYTES = 64 * 1024
LIMIT = 16 * 1024 * 1024


def check_read_shows_every_reply(c):
    """Each Read that takes a file shows what that file held: NULs as a visible mark, and a
    reply at the channel's limit in part, copied whole."""
    word = b"w" * (SHOWN_BYTES + 1)  # one word: the toolkit's costliest shape to lay out
    cases = [  # (file, shown)
        (b"RESPONSE:earlier", "earlier"),
        (b"RESPONSE:ab\0cd", "ab" + NUL_MARK + "cd"),
        (b"RESPONSE:earlier", "earlier"),
        (b"RESPONSE:\0", NUL_MARK),
        (b"RESPONSE:" + word[:SHOWN_BYTES], word[:SHOWN_BYTES].decode()),
        (b"RESPONSE:" + word, word[:SHOWN_BYTES].decode() + "\n[Shown in part: the first %d of %d bytes. Select All"
         " and Copy copy the whole text.]" % (SHOWN_BYTES, SHOWN_BYTES + 1)),
    ]
    for data, shown in cases:
        write_control(data)
        c.press("ResponseBtn")
        check(c.wait_response(shown), "Read of %d bytes %r... shows them (got %r...)"
              % (len(data), data[:30], c.response()[:30]))
        check(not os.path.lexists(CONTROL), "and uses the file up")

    reply = (b"lorem ipsum dolor sit amet " * (LIMIT // 27 + 1))[:LIMIT - 9]
    write_control(b"RESPONSE:" + reply)
    c.press("ResponseBtn")
    head = reply[:SHOWN_BYTES].decode()
    shown = wait_until(lambda: c.response().startswith(head) and c.response(), 60)
    check(shown is not None, "a reply of 16 MiB shows its first %d bytes" % SHOWN_BYTES)
    note = shown[len(head):]
    check(note.startswith("\n[Shown in part") and str(len(reply)) in note and "Copy" in note,
          "followed by a line that says it is shown in part (got %r)" % note)
    view = c.control("ResponseMessageEdit")
    view.queryComponent().grabFocus()
    wait_until(lambda: view.getState().contains(pyatspi.STATE_FOCUSED))
    press_keys(c.wid, "ctrl+a", "ctrl+c")
    copied = wait_until(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                               timeout=30).stdout == reply, 60)
    check(copied is not None, "Select All and Copy put the whole reply on the clipboard")
    c.press("ClearResponseBtn")
    check(c.wait_response(""), "Clear Response empties the field again")


NEW_REQUEST = "a new request arrived after the reply was read; it is left in place"
IN_ACCESS, IN_CLOSE_NOWRITE, IN_OPEN = 0x1, 0x10, 0x20
TRIES = 10


class FileWatch:
    """inotify on one file: reports when it is opened, read, and closed after reading."""

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        check(self.fd >= 0 and libc.inotify_add_watch(self.fd, path.encode(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE) >= 0,
              "inotify watches %s" % path)

    def events(self, timeout):
        """The event masks that arrive within timeout (0: those already there)."""
        if not select.select([self.fd], [], [], timeout)[0]:
            return []
        data, masks = os.read(self.fd, 4096), []
        while data:
            _, mask, _, length = struct.unpack("iIII", data[:16])
            masks.append(mask)
            data = data[16 + length:]
        return masks

    def close(self):
        os.close(self.fd)


def check_read_keeps_a_request_renamed_over_the_reply(c):
    """A peer's request renamed over the reply while Read has it open stays for the runtime, and
    Read says so. The rename is made the moment Read opens the file (a reply is read in one call,
    so the time between its first read and its close is too short to aim at); it lands when Read
    has not closed the file yet, which inotify tells."""
    reply = (b"lorem ipsum dolor sit amet " * (LIMIT // 27 + 1))[:LIMIT - 9]
    request = b"REQUEST:ECHO;renamed over the reply"
    staging = os.path.join(TICKET, "peer-request")
    landed = False
    for attempt in range(TRIES):
        c.press("ClearResponseBtn")
        c.wait_response("")
        write_control(b"RESPONSE:" + reply)
        with open(staging, "wb") as f:
            f.write(request)
        watch = FileWatch(CONTROL)
        outcome = {}

        def rename_once_read():  # in a thread of its own, so it acts the moment Read reads the file
            seen = []
            while IN_OPEN not in seen and IN_CLOSE_NOWRITE not in seen:
                got = watch.events(PATIENCE)
                if not got:
                    break
                seen += got
            os.rename(staging, CONTROL)
            outcome["opened"] = IN_OPEN in seen
            outcome["landed"] = IN_OPEN in seen and IN_CLOSE_NOWRITE not in seen + watch.events(0)

        peer = threading.Thread(target=rename_once_read)
        peer.start()
        try:
            c.press_with_mouse("ResponseBtn")
            peer.join(PATIENCE)
        finally:
            watch.close()
        check(outcome.get("opened"), "Read opens the control file")
        landed = outcome["landed"]
        if landed:
            close_message(c, CONTROL + ": " + NEW_REQUEST, "Read, when a request took the reply's place")
        head = reply[:SHOWN_BYTES].decode()
        check(wait_until(lambda: c.response().startswith(head), PATIENCE) is not None, "the reply is shown")
        # The reply and any message come from one handler, and the field answers only once that
        # handler has shown its box or returned: a box not there by now is not coming.
        if not landed and find(c.app, role="label", name=CONTROL + ": " + NEW_REQUEST, timeout=1) is not None:
            close_message(c, CONTROL + ": " + NEW_REQUEST, "Read, when a request took the reply's place")
        check(read_control() == request, "the request renamed over the reply stays in place (try %d)" % (attempt + 1))
        aside = [n for n in os.listdir(TICKET) if n.startswith(".Control.data")]
        check(not aside, "nothing is left under another name (got %r)" % aside)
        if landed:
            break
    check(landed, "the rename landed while Read had the file open, in one of %d tries" % TRIES)
    remove_control()


def check_run_only_starts_a_program():
    """A runtime that is no program is reported with the system's reason, and never handed to
    the desktop's opener or to a shell."""
    path = console_copy(with_runtime=True)
    runtime = os.path.join(os.path.dirname(path), "TernvaleRT")
    opener = tempfile.mkdtemp(prefix="e2e-opener-")
    COPIES.append(opener)
    with open(os.path.join(opener, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\ntouch '%s/opened'\n" % opener)
    os.chmod(os.path.join(opener, "xdg-open"), 0o755)
    ran = os.path.join(opener, "ran")
    cases = [  # (what, content (None: the staged runtime), mode, reason)
        ("a runtime that is not executable", None, 0o644, "Permission denied"),
        ("a damaged binary", b"\x7fELF\x02\x01\x01" + bytes(57), 0o755, "Exec format error"),
        ("a script without #!", ("touch '%s'\n" % ran).encode(), 0o755, "Exec format error"),
    ]
    c = Console(path, env={"PATH": opener + ":" + os.environ.get("PATH", "")})
    try:
        for what, content, mode, reason in cases:
            if content is not None:
                os.remove(runtime)
                with open(runtime, "wb") as f:
                    f.write(content)
            os.chmod(runtime, mode)
            c.press_with_mouse("RunBtn")
            close_message(c, "Executable cannot be started: %s (%s)" % (runtime, reason), "Run with " + what)
        check(not os.path.exists(os.path.join(opener, "opened")), "the runtime was not handed to xdg-open")
        check(not os.path.exists(ran) and "not found" not in error_text(c.proc),
              "nor to a shell (got %r)" % error_text(c.proc))
        code = c.quit_with_ctrl_q()
        check(code == 0, "Ctrl+Q quits with exit code 0 (got %r)" % code)
    finally:
        c.kill()


def check_write(c):
    for request in ("ECHO;hello", "ECHO;Grüße aus Köln – ✓"):
        remove_control()  # the runtime took the last request: the file is gone
        c.set_request(request)
        c.press("RequestBtn")
        expected = ("REQUEST:" + request).encode()
        got = wait_until(lambda: os.path.exists(CONTROL) and read_control() == expected and read_control())
        check(got is not None, "Write stores exactly %r" % expected)
    field = c.control("RequestMessageEdit")
    field.queryEditableText().setTextContents("x" * 5000)
    check(wait_until(lambda: text_of(field) == "x" * 4096) is not None,
          "the request field takes no more than 4096 characters")
    remove_control()
    c.press("RequestBtn")
    expected = b"REQUEST:" + b"x" * 4096
    check(wait_until(lambda: os.path.exists(CONTROL) and read_control() == expected) is not None,
          "a request of 4096 characters is written whole")
    remove_control()


def check_write_keeps_a_waiting_request(c):
    """The channel carries one request at a time: Write leaves a file that holds anything but
    a response, says what it holds and what Read would do with it, and writes once the file
    holds a response. Read then does what Write said."""
    write_control(b"REQUEST:ECHO;another peer's")
    c.set_request("ECHO;mine")
    c.press_with_mouse("RequestBtn")
    close_message(c, CONTROL + ": " + PENDING, "Write over a waiting request")
    check(read_control() == b"REQUEST:ECHO;another peer's", "the waiting request is left as it was")
    c.press("ResponseBtn")
    check(c.wait_response(INVALID + HELD_REQUEST) and not os.path.lexists(CONTROL),
          "Read then deletes it, saying that it held a request")
    write_control(b"")
    c.press_with_mouse("RequestBtn")
    close_message(c, CONTROL + ": the file is empty; Read would delete it", "Write over an empty file")
    check(read_control() == b"", "the empty file is left as it was")
    if os.geteuid() == 0:  # another user's file is left alone, by root too
        write_control(b"REQUEST:other's pending")
        os.chown(CONTROL, NOBODY, NOBODY)
        os.chmod(CONTROL, 0o600)
        c.press_with_mouse("RequestBtn")
        owner = pwd.getpwuid(NOBODY).pw_name
        close_message(c, "%s: the file belongs to another user (%s); Read would leave it in place, for its owner to"
                      " read or remove" % (CONTROL, owner), "Write as root over another user's request")
        check(read_control() == b"REQUEST:other's pending" and os.stat(CONTROL).st_uid == NOBODY,
              "another user's request is left as it was")
    write_control(b"RESPONSE:answered")
    c.press("RequestBtn")
    check(wait_until(lambda: os.path.exists(CONTROL) and read_control() == b"REQUEST:ECHO;mine") is not None,
          "over a response, Write writes the request")
    remove_control()


def close_message(c, expected, what):
    """The message box that says `expected`, closed with its OK button."""
    label = find(c.app, role="label", name=expected)
    check(label is not None, "%s says %r" % (what, expected))
    dialog = label
    while dialog is not None and dialog.getRoleName() not in ("alert", "dialog"):
        dialog = dialog.parent
    ok = find(dialog, role="push button", name="OK")
    check(ok is not None, "the message box has an OK button")
    click(ok)
    check(wait_until(lambda: find(c.app, role="label", name=expected, timeout=0.2, showing=True) is None)
          is not None, "OK closes the message box")


def check_run_without_runtime(c):
    folder = os.path.dirname(c.path)
    expected = "Executable not found: " + os.path.join(folder, "TernvaleRT")
    c.press_with_mouse("RunBtn")
    close_message(c, expected, "Run without the runtime")


def check_init_with_folder(c):
    c.set_request("")
    write_control(b"RESPONSE:x")
    c.press("ResponseBtn")
    check(c.wait_response("x"), "a reply is shown")
    c.press("CheckBtn")
    check(c.wait_response(""), "Init with the shared folder present empties the response field")
    time.sleep(0.5)
    check(find(c.app, role="alert", timeout=0.5) is None, "and starts nothing (no message box)")


def round_trip(c):
    remove_control()
    c.set_request("ECHO;hello")
    c.press("RequestBtn")
    check(wait_until(lambda: os.path.exists(CONTROL) and read_control() == b"REQUEST:ECHO;hello") is not None,
          "Write puts the request into the control file")
    c.press("RunBtn")
    answered = wait_until(lambda: os.path.exists(CONTROL) and read_control().startswith(b"RESPONSE:"))
    check(answered is not None, "the runtime answers in the control file")
    c.press("ResponseBtn")
    check(c.wait_response("hello"), "Read shows the reply hello")
    check(not os.path.lexists(CONTROL), "and the control file is gone")


def main():
    in_private_ticket_folder()
    ensure_ticket_folder()
    remove_control()
    has_runtime = os.path.exists(os.path.join(STAGE, "Ferrowind", "TernvaleRT"))
    try:
        c = Console(console_copy(with_runtime=False))
        try:
            check_design(c)
            check_read_cases(c)
            check_read_shows_every_reply(c)
            check_read_keeps_a_request_renamed_over_the_reply(c)
            check_write(c)
            check_write_keeps_a_waiting_request(c)
            check_run_without_runtime(c)
            check_init_with_folder(c)
            check_menus(c)
            code = c.quit_with_ctrl_q()
            check(code == 0, "Ctrl+Q quits with exit code 0 (got %r)" % code)
        finally:
            c.kill()

        if has_runtime:
            check_run_only_starts_a_program()
            c = Console(console_copy(with_runtime=True))
            try:
                round_trip(c)
                close_window(c.wid)
                code = wait_exit(c.proc)
                check(code == 0, "the close box quits with exit code 0 (got %r)" % code)
            finally:
                c.kill()
        else:
            print("note: no runtime staged beside the console; the round trip is left out", flush=True)
            c = Console(console_copy(with_runtime=False))
            try:
                close_window(c.wid)
                code = wait_exit(c.proc)
                check(code == 0, "the close box quits with exit code 0 (got %r)" % code)
            finally:
                c.kill()
    finally:
        remove_control()
        for root in COPIES:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
