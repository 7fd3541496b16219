"""TernvaleRT's command-line carrier: the response file and the request, "#" becoming "$",
quoting, the 10-character threshold, the quit after the answer, a run without any display (the
unwinder opened before the carrier scans all the same),
and "InitLinuxFolders" through the password prompt with a stand-in sudo."""
import os
import stat
import subprocess

from runtime_e2e import DEFAULT_SHARED, Runtime, check, read, run_cases, write
from suite_e2e import find, find_app, type_text, window_id, xdotool


def replies():
    # (arguments after the response path, expected reply). The process arguments become the
    # command-line text joined by blanks, an argument holding a blank in double quotes.
    table = [
        (["ECHO;hello world"], "hello world"),
        (["ECHO;a#b#"], "a$b$"),
        (["echo;a", "b c"], 'a "b c"'),        # unquoted: the rest of the line, unchanged
        (["ECHO;x y", "tail"], "x y"),           # quoted: cut at its closing quote
        (["ECHO"], "InvalidParameterCount"),
        (["OS"], "Linux"),
    ]
    for args, expected in table:
        rt = Runtime()
        try:
            reply = os.path.join(rt.root, "reply file.txt")
            code = rt.run([reply, *args])  # None unless the runtime quits after answering
            check(code == 0 and read(reply) == expected,
                  "%r answers %r (got %r, exit %r)" % (args, expected, read(reply), code))
            check(stat.S_IMODE(os.stat(reply).st_mode) == 0o600, "the response file has mode 0600")
        finally:
            rt.cleanup()


def replaces_earlier_file():
    rt = Runtime()
    try:
        reply = os.path.join(rt.root, "r.txt")
        write(reply, "an earlier, longer reply\n")
        rt.run([reply, "ECHO;new"])
        check(read(reply) == "new", "an earlier response file is replaced, not appended to")
    finally:
        rt.cleanup()


def threshold_of_eleven_characters():
    rt = Runtime()
    try:
        # " r.txt ECH" has 10 characters: no request. The control file ends the run.
        write(rt.control, "REQUEST:ECHO;c")
        code = rt.run(["r.txt", "ECH"], cwd=rt.root)
        check(code == 0 and read(os.path.join(rt.root, "r.txt")) is None,
              "an argument text of 10 characters is ignored")
        check(read(rt.control) == "RESPONSE:c", "the control file is still answered")
        rt.run(["r.txt", "ECHO"], cwd=rt.root)
        check(read(os.path.join(rt.root, "r.txt")) == "InvalidParameterCount", "one of 11 characters is read")
    finally:
        rt.cleanup()


def keep_running_still_quits():
    rt = Runtime()
    try:
        reply = os.path.join(rt.root, "r.txt")
        code = rt.run([reply, "RUNUNTILQUIT"])
        check(code == 0 and read(reply) == "Done", "RUNUNTILQUIT on the command line is answered and the run ends")
    finally:
        rt.cleanup()


def command_line_and_control_file():
    rt = Runtime()
    try:
        reply = os.path.join(rt.root, "r.txt")
        write(rt.control, "REQUEST:ECHO;from the control file")
        code = rt.run([reply, "ECHO;from the command line"])
        check(code == 0 and read(reply) == "from the command line", "the command-line request is answered")
        check(read(rt.control) == "RESPONSE:from the control file", "and the control file in the same run")
    finally:
        rt.cleanup()


def without_display():
    rt = Runtime(display=False)
    try:
        reply = os.path.join(rt.root, "r.txt")
        write(rt.control, "REQUEST:ECHO;no display")
        code = rt.run([reply, "ECHO;headless"])
        check(code == 0 and read(reply) == "headless", "without a display the command line is answered")
        check(read(rt.control) == "RESPONSE:no display", "and the shared control file too")
        code = rt.run([reply, "InitLinuxFolders"])
        check(code == 0 and read(reply) == "FAILED", "InitLinuxFolders without a display to ask on answers FAILED")
    finally:
        rt.cleanup()


def glib_on_first_need():
    rt = Runtime(display=False)
    try:
        needed = subprocess.run(["readelf", "-d", rt.exe], capture_output=True, text=True, check=True).stdout
        check("libc.so" in needed and "libglib" not in needed, "the executable does not name GLib")
        # A GLib that cannot be loaded: the answer, written before the loop runs, still comes;
        # then the run ends with a message that names the library, not with a crash.
        broken = os.path.join(rt.root, "broken")
        os.mkdir(broken)
        write(os.path.join(broken, "libglib-2.0.so.0"), "not a library\n")
        reply = os.path.join(rt.root, "r.txt")
        code = rt.run([reply, "ECHO;answered first"], env={"LD_LIBRARY_PATH": broken})
        check(read(reply) == "answered first", "the command line is answered before GLib is needed")
        check(code == 1 and "GLib (libglib-2.0.so.0) could not be loaded" in rt.stderr,
              "then the run ends with a clear message (exit %r, %r)" % (code, rt.stderr))
    finally:
        rt.cleanup()


def unwinder_before_the_scans():
    rt = Runtime(display=False)
    try:
        needed = subprocess.run(["readelf", "-d", rt.exe], capture_output=True, text=True, check=True).stdout
        check("libgcc_s" not in needed and "libm.so" not in needed,
              "the executable names neither the unwinder nor the maths library")
        # No module is loaded without a display: the unwinder is there all the same once the
        # scans read the carriers, so that running out of memory on a large input is caught
        # as any other exception.
        rt.start_keeping_running()
        with open("/proc/%d/maps" % rt.proc.pid) as f:
            unwinders = {line.split()[-1] for line in f if "libgcc_s.so" in line}
        check(len(unwinders) == 1, "a keep-running runtime has opened one unwinder: %r" % unwinders)
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()


STAND_IN_SUDO = """#!/bin/sh
# Stand-in for sudo -S: records its arguments and standard input, runs the command only
# when the password is right.
printf '%s\\n' "$*" >> "$SUDO_LOG.args"
IFS= read -r password
printf '%s\\n' "$password" >> "$SUDO_LOG.stdin"
[ "$password" = "$SUDO_PASSWORD" ] || exit 1
shift
exec "$@"
"""


def init_linux_folders():
    password = 'pa ss"$;x'
    previous = stat.S_IMODE(os.stat(DEFAULT_SHARED).st_mode)
    try:
        for typed, expected, mode in [("wrong", "FAILED", 0o755), (password, "SUCCESS", 0o1777)]:
            rt = Runtime()
            os.chmod(DEFAULT_SHARED, 0o755)
            try:
                bin_dir = os.path.join(rt.root, "bin")
                os.mkdir(bin_dir)
                write(os.path.join(bin_dir, "sudo"), STAND_IN_SUDO)
                os.chmod(os.path.join(bin_dir, "sudo"), 0o755)
                log = os.path.join(rt.root, "sudo")
                env = {"PATH": bin_dir + ":" + os.environ["PATH"], "SUDO_LOG": log, "SUDO_PASSWORD": password,
                       "NO_AT_BRIDGE": "0", "GTK_A11Y": "atspi"}
                reply = os.path.join(rt.root, "r.txt")
                rt.start([reply, "initlinuxfolders and more"], env=env)
                wid = window_id("Linux Administrator Password", rt.proc.pid)
                check(wid is not None, "the password prompt appears")
                field = find(find_app("TernvaleRT"), role="password text")
                field.queryComponent().grabFocus()
                type_text(wid, typed)
                xdotool("key", "Return")
                code = rt.wait()
                check(code == 0 and read(reply) == expected, "InitLinuxFolders answers %s (got %r)" % (expected, read(reply)))
                check(stat.S_IMODE(os.stat(DEFAULT_SHARED).st_mode) == mode, "the folder's mode is %o" % mode)
                args = read(log + ".args") or ""
                check(args.startswith("-S mkdir /var/ticket\n") and typed not in args,
                      "sudo gets an argument vector without the password")
                if expected == "SUCCESS":
                    check("-S chmod 1777 /var/ticket" in args, "the folder is opened to all users with mode 1777")
                check((read(log + ".stdin") or "").startswith(typed + "\n"), "the password reaches sudo on its input")
                check(typed not in rt.stderr, "the password is not written to the runtime's output")
            finally:
                rt.cleanup()
        rt = Runtime()
        try:
            reply = os.path.join(rt.root, "r.txt")
            rt.start([reply, "InitLinuxFolders"], env={"NO_AT_BRIDGE": "0", "GTK_A11Y": "atspi"})
            wid = window_id("Linux Administrator Password", rt.proc.pid)
            find(find_app("TernvaleRT"), role="password text").queryComponent().grabFocus()
            xdotool("windowfocus", "--sync", wid)
            xdotool("key", "Escape")
            code = rt.wait()
            check(code == 0 and read(reply) == "", "a cancelled prompt gives an empty reply and the run ends")
        finally:
            rt.cleanup()
    finally:
        os.chmod(DEFAULT_SHARED, previous | 0o1777)


if __name__ == "__main__":
    run_cases([
        ("replies", replies),
        ("an earlier response file", replaces_earlier_file),
        ("the 11-character threshold", threshold_of_eleven_characters),
        ("RUNUNTILQUIT on the command line", keep_running_still_quits),
        ("command line and control file", command_line_and_control_file),
        ("no display", without_display),
        ("GLib on first need", glib_on_first_need),
        ("the unwinder before the scans", unwinder_before_the_scans),
        ("InitLinuxFolders", init_linux_folders),
    ])
