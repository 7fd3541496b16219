"""TernvaleRT's file carriers: the shared control file (envelopes, the override file), the
local control file, poll mode, keep-running and quit, the debug log of one request, and
the files that the runtime refuses."""
import os
import stat
import time

from suite_e2e import close_window, window_id, xdotool
from runtime_e2e import (DEFAULT_SHARED, Runtime, check, clip_set_text, clip_text, read, run_cases, wait_for,
                         wait_for_file, write)


def end_args(rt):
    """A command-line request, so that a run whose control file is not answered still ends."""
    return [os.path.join(rt.root, "end.txt"), "ECHO;end"]


def shared_control_file():
    table = [
        ("REQUEST:ECHO;x", "RESPONSE:x"),
        ("request:echo;lower case envelope", "RESPONSE:lower case envelope"),
        ("REQUEST:ECHO;Grüße €", "RESPONSE:Grüße €"),
        ("REQUEST:ECHO", "RESPONSE:InvalidParameterCount"),
        (" REQUEST:ECHO;blank first", None),   # not an envelope: left as it is
        ("RESPONSE:an old reply", None),
    ]
    for content, expected in table:
        rt = Runtime()
        try:
            write(rt.control, content)
            code = rt.run([] if expected else end_args(rt))
            after = read(rt.control)
            check(code == 0 and after == (expected or content), "%r leaves %r (got %r)" % (content, expected or content, after))
            if expected:
                check(stat.S_IMODE(os.stat(rt.control).st_mode) == 0o600, "the reply file has mode 0600")
        finally:
            rt.cleanup()


def override_file():
    rt = Runtime()
    try:
        rt.write_override(rt.shared + "\r\n")
        write(rt.control, "REQUEST:ECHO;crlf")
        rt.run()
        check(read(rt.control) == "RESPONSE:crlf", "a trailing CR LF in SharedTicketPath.data is not part of the path")
    finally:
        rt.cleanup()
    global_control = os.path.join(DEFAULT_SHARED, "Control.data")
    for override, expected in [("", "REQUEST:ECHO;global"), ("failed\n", "RESPONSE:global")]:
        rt = Runtime()
        try:
            rt.write_override(override)
            write(global_control, "REQUEST:ECHO;global")
            rt.run(end_args(rt))
            check(read(global_control) == expected, "override %r: /var/ticket/Control.data holds %r" % (override, expected))
        finally:
            rt.cleanup()
            if os.path.exists(global_control):
                os.remove(global_control)


def local_control_file():
    for envelope in ["REQUESTFILE:", "requestfile:"]:
        rt = Runtime()
        try:
            local = rt.path("ternvalecontrol.txt")
            write(local, envelope + "ECHO;local")
            code = rt.run()
            check(code == 0 and read(local) == "local", "%s gets the reply alone in ternvalecontrol.txt" % envelope)
        finally:
            rt.cleanup()


def poll_mode():
    rt = Runtime()
    try:
        poll = os.path.join(rt.root, "poll.txt")
        write(rt.control, "POLLFORCOMMAND:" + poll)
        rt.start()
        check(wait_for(lambda: read(rt.control) is None), "the POLLFORCOMMAND control file is deleted")
        check(wait_for(lambda: clip_text() == "TernvaleRT_Running"), "the clipboard shows TernvaleRT_Running")
        write(poll, "")
        time.sleep(0.6)
        check(read(poll) == "", "an empty poll file is left in place")
        write(poll, "REQUEST:ECHO;polled")
        check(wait_for_file(poll, "RESPONSE:") == "RESPONSE:polled", "the poll file gets RESPONSE: and the reply")
        check(stat.S_IMODE(os.stat(poll).st_mode) == 0o600, "the poll reply has mode 0600")
        check(rt.wait() == 0, "the runtime ends after the answer")
        check(not clip_text(), "the clipboard text is empty afterwards")
    finally:
        rt.cleanup()


def keep_running_and_quit():
    rt = Runtime()
    try:
        write(rt.control, "REQUEST:RUNUNTILQUIT")
        rt.start()
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "RUNUNTILQUIT is answered Done")
        time.sleep(1.5)
        check(rt.alive(), "the runtime keeps running")
        for n in range(3):
            write(rt.control, "REQUEST:ECHO;again %d" % n)
            check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:again %d" % n, "request %d is answered" % n)
        write(rt.control, "REQUEST:QUIT")
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "QUIT is answered Done")
        check(rt.wait() == 0, "and the runtime ends")
    finally:
        rt.cleanup()


def control_window():
    rt = Runtime()
    try:
        write(rt.control, "REQUEST:RUNUNTILQUIT")
        rt.start()
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "the runtime keeps running")
        time.sleep(0.5)
        check(not xdotool("search", "--onlyvisible", "--name", "^Software License$").stdout.split(),
              "after start-up the control window is not shown")
        write(rt.control, "REQUEST:WINDOWSHOWTITLE;Shown by request")
        wid = window_id("Shown by request", rt.proc.pid)
        check(wid is not None, "WINDOWSHOWTITLE shows the control window with its title")
        close_window(wid)
        check(rt.wait() == 0, "closing the control window after start-up quits the runtime")
    finally:
        rt.cleanup()


def debug_log_of_one_request():
    rt = Runtime()
    try:
        clip_set_text("Debug:Console")
        write(rt.control, "REQUEST:ECHO;logged")
        rt.run()
        lines = (read(rt.log) or "").split("\n")
        expected = ["X0", "Check Local Control File:" + rt.path("ternvalecontrol.txt"), "Control File NOT Found", "X1",
                    "REQUEST:ECHO;logged", "RESPONSE:logged", "X2", "Finished Timer - Quit", ""]
        check(lines == expected, "the debug log holds exactly the lines of one request (got %r)" % lines)
    finally:
        clip_set_text("")
        rt.cleanup()


def refused_files():
    def symlink(rt):
        target = os.path.join(rt.root, "elsewhere.txt")
        write(target, "REQUEST:ECHO;through a link")
        os.symlink(target, rt.control)
        return lambda: os.path.islink(rt.control) and read(target) == "REQUEST:ECHO;through a link"

    def other_owner(rt):
        write(rt.control, "REQUEST:ECHO;not yours")
        os.chown(rt.control, 65534, 65534)
        return lambda: read(rt.control) == "REQUEST:ECHO;not yours"

    def fifo(rt):
        os.mkfifo(rt.control)
        return lambda: stat.S_ISFIFO(os.lstat(rt.control).st_mode)

    def oversized(rt):
        with open(rt.control, "wb") as f:
            f.write(b"REQUEST:ECHO;big")
            f.truncate(16 * 1024 * 1024 + 1)
        return lambda: os.path.getsize(rt.control) == 16 * 1024 * 1024 + 1

    def poll_link(rt):
        target = os.path.join(rt.root, "target.txt")
        write(target, "")
        link = os.path.join(rt.root, "poll-link.txt")
        os.symlink(target, link)
        write(rt.control, "POLLFORCOMMAND:" + link)
        return lambda: read(rt.control) == "POLLFORCOMMAND:" + link and read(target) == ""

    def poll_relative(rt):
        write(rt.control, "POLLFORCOMMAND:poll.txt")
        return lambda: read(rt.control) == "POLLFORCOMMAND:poll.txt"

    for name, make in [("a symlink", symlink), ("a file of another user", other_owner), ("a FIFO", fifo),
                       ("a file over 16 MiB", oversized), ("a poll path that is a link", poll_link),
                       ("a relative poll path", poll_relative)]:
        rt = Runtime()
        try:
            untouched = make(rt)
            code = rt.run(end_args(rt))
            check(code == 0 and untouched(), "%s is left untouched and the run ends" % name)
            check("TernvaleRT: Refused " in rt.stderr, "the refusal of %s is logged" % name)
        finally:
            rt.cleanup()


if __name__ == "__main__":
    clip_set_text("")
    run_cases([
        ("shared control file", shared_control_file),
        ("the override file", override_file),
        ("local control file", local_control_file),
        ("poll mode", poll_mode),
        ("RUNUNTILQUIT and QUIT", keep_running_and_quit),
        ("the control window", control_window),
        ("debug log", debug_log_of_one_request),
        ("refused files", refused_files),
    ])
