"""Ferrowind in a real window: its controls, Write (never over a waiting request), Run and
Read on /var/ticket/Control.data with the staged runtime beside it, Read's refusals, replies
with NULs and at the channel's limit, Run with a runtime that is no program, Clear Response,
Init, the menus, Ctrl+Q and the close box."""
import os
import shutil
import subprocess
import tempfile
import time

import pyatspi

from suite_e2e import (PATIENCE, STAGE, ProgramWindow, check, click, close_window, copy_stage, extents, fail, find,
                       find_all, mouse_click, press_keys, text_of, type_into, wait_exit, wait_until)

TICKET = "/var/ticket"
CONTROL = os.path.join(TICKET, "Control.data")
INVALID = "Missing or Invalid Response File: " + CONTROL
PENDING = "a request is still waiting for its response; Read it first"
NOBODY = 65534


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
    content = find(c.frame, description="content")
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
    menus = [n for n in find_all(c.frame, "menu")]
    check([m.name for m in menus] == ["File", "Edit "], "the menu bar holds File and \"Edit \" (got %r)"
          % [m.name for m in menus])
    file_items = [n.name for n in find_all(menus[0], "menu item")]
    check(file_items == ["Quit"], "the File menu holds Quit alone")
    edit_items = [n.getRoleName() == "separator" and "-" or n.name for n in
                  (menus[1].getChildAtIndex(i) for i in range(menus[1].childCount))]
    check(edit_items == ["Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"],
          "the Edit menu reads Undo, -, Cut, Copy, Paste, Delete, -, Select All (got %r)" % edit_items)
    # The Edit items work on the focused field: Select All then Copy puts the request on the clipboard.
    c.set_request("COPY;me")
    for name in ("Select All", "Copy"):
        mouse_click(menus[1])
        item = wait_until(lambda: next((n for n in find_all(menus[1], "menu item")
                                        if n.name == name and extents(n)[0] >= 0), None), 5)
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
    check(c.wait_response(INVALID), "Read of a REQUEST: file shows the missing or invalid text")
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
        check(c.wait_response(INVALID), "another user's response file is not taken")
        check(read_control() == b"RESPONSE:planted", "and is left in place")
        remove_control()


NUL_MARK = "\u2400"
SHOWN_BYTES = 64 * 1024
LIMIT = 16 * 1024 * 1024


def check_read_shows_every_reply(c):
    """Each Read that takes a file shows what that file held: NULs as a visible mark, and a
    reply at the channel's limit in part, copied whole."""
    cases = [  # (file, shown)
        (b"RESPONSE:earlier", "earlier"),
        (b"RESPONSE:ab\0cd", "ab" + NUL_MARK + "cd"),
        (b"RESPONSE:earlier", "earlier"),
        (b"RESPONSE:\0", NUL_MARK),
    ]
    for data, shown in cases:
        write_control(data)
        c.press("ResponseBtn")
        check(c.wait_response(shown), "Read of %r shows %r (got %r)" % (data, shown, c.response()))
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


def check_run_only_starts_a_program():
    """A runtime without its execute bit is reported, and never handed to the desktop's opener."""
    path = console_copy(with_runtime=True)
    runtime = os.path.join(os.path.dirname(path), "TernvaleRT")
    os.chmod(runtime, 0o644)
    opener = tempfile.mkdtemp(prefix="e2e-opener-")
    COPIES.append(opener)
    with open(os.path.join(opener, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\ntouch '%s/opened'\n" % opener)
    os.chmod(os.path.join(opener, "xdg-open"), 0o755)
    c = Console(path, env={"PATH": opener + ":" + os.environ.get("PATH", "")})
    try:
        c.press_with_mouse("RunBtn")
        close_message(c, "Executable cannot be started: %s (Permission denied)" % runtime,
                      "Run with a runtime that is not executable")
        check(not os.path.exists(os.path.join(opener, "opened")), "the runtime was not handed to xdg-open")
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
    """The channel carries one request at a time: Write leaves a request that waits for its
    answer, says so, and writes once the file holds a response."""
    write_control(b"REQUEST:ECHO;another peer's")
    c.set_request("ECHO;mine")
    c.press_with_mouse("RequestBtn")
    close_message(c, CONTROL + ": " + PENDING, "Write over a waiting request")
    check(read_control() == b"REQUEST:ECHO;another peer's", "the waiting request is left as it was")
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
    ensure_ticket_folder()
    remove_control()
    has_runtime = os.path.exists(os.path.join(STAGE, "Ferrowind", "TernvaleRT"))
    try:
        c = Console(console_copy(with_runtime=False))
        try:
            check_design(c)
            check_read_cases(c)
            check_read_shows_every_reply(c)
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
