"""The request channel against a second local user: hard-linked control files (runtime and
console), the console's owner-only request file, replies that cannot be written, links in
the folders of channel paths, and writers killed in the middle of a write. Runs as root and
creates the second user with useradd; the runtime's attacks happen in a private copy of the
shared folder (named in SharedTicketPath.data beside a fresh copy of the runtime)."""
import os
import pwd
import random
import shutil
import stat
import subprocess
import tempfile
import time

from runtime_e2e import Runtime, check, fail, read, run_cases, write
from suite_e2e import wait_until
from test_console import COPIES, CONTROL, INVALID, Console, console_copy, ensure_ticket_folder, remove_control

ATTACKER = "ternvale-other"


def ensure_attacker():
    if os.geteuid() != 0:
        fail("the attacks need root to create a second user")
    try:
        pwd.getpwnam(ATTACKER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", ATTACKER],
                       check=True)


def as_attacker(*command):
    subprocess.run(command, user=ATTACKER, check=True, timeout=10)


def open_to_all(rt):
    """The private shared folder as /var/ticket is: every user may add files (sticky)."""
    os.chmod(rt.root, 0o755)
    os.chmod(rt.shared, 0o1777)


def victim_file(folder, content):
    """A file of the victim (root) that others may write: the attacker can link it."""
    path = os.path.join(folder, "victim-notes.txt")
    write(path, content)
    os.chmod(path, 0o666)
    return path


def end_args(rt):
    return [os.path.join(rt.root, "end.txt"), "ECHO;end"]


def hard_linked_control_file():
    rt = Runtime()
    try:
        open_to_all(rt)
        victim = victim_file(rt.root, "REQUEST:ECHO;forged")
        as_attacker("ln", victim, rt.control)
        code = rt.run(end_args(rt))
        check(code == 0 and read(rt.root + "/end.txt") == "end", "the run ends as usual")
        check(read(victim) == "REQUEST:ECHO;forged", "the linked file is unchanged")
        check(os.path.samefile(victim, rt.control), "the hard-linked Control.data is left in place")
        check("TernvaleRT: Refused %s: the file has more than one name" % rt.control in rt.stderr,
              "the refusal is logged (got %r)" % rt.stderr)
    finally:
        rt.cleanup()


def linked_folders():
    # A poll path under a folder that the other user swapped for a link.
    rt = Runtime()
    try:
        open_to_all(rt)
        real = os.path.join(rt.shared, "real")
        via = os.path.join(rt.shared, "via")
        as_attacker("mkdir", real)
        as_attacker("ln", "-s", real, via)
        poll = os.path.join(via, "poll.txt")
        write(rt.control, "POLLFORCOMMAND:" + poll)
        code = rt.run(end_args(rt))
        check(code == 0, "the run ends")
        check(read(rt.control) == "POLLFORCOMMAND:" + poll, "the control file is left untouched")
        check(os.listdir(real) == [], "nothing is written below the link")
        check("TernvaleRT: Refused %s: a folder on the path is a symbolic link" % poll in rt.stderr,
              "the refusal is logged (got %r)" % rt.stderr)
    finally:
        rt.cleanup()

    # The shared folder itself reached through a link.
    rt = Runtime()
    try:
        link = os.path.join(rt.root, "shared-link")
        os.symlink(rt.shared, link)
        rt.write_override(link)
        write(rt.control, "REQUEST:ECHO;through a linked folder")
        code = rt.run(end_args(rt))
        check(code == 0 and read(rt.control) == "REQUEST:ECHO;through a linked folder",
              "a control file under a linked folder is neither read nor answered")
        check("a folder on the path is a symbolic link" in rt.stderr, "and the refusal is logged")
    finally:
        rt.cleanup()


def reply_that_cannot_be_written():
    rt = Runtime()
    try:
        cases = [(os.path.join(rt.root, "missing", "reply.txt"), "No such file or directory"),
                 (rt.shared, "it is a folder")]
        os.mkdir(os.path.join(rt.shared, "keep"))  # a folder is refused, never replaced
        for path, reason in cases:
            code = rt.run([path, "ECHO;lost"])
            check(code == 0, "the exit code stays 0 (got %r)" % code)
            check("TernvaleRT: %s: %s\n" % (path, reason) in rt.stderr,
                  "a reply to %s that cannot be written says so on standard error (got %r)" % (path, rt.stderr))
        check(os.path.isdir(rt.shared) and os.listdir(rt.shared) == ["keep"], "the folder is left as it was")
    finally:
        rt.cleanup()


def killed_writers():
    writer = os.path.join(os.environ.get("SUITE_BUILD", ""), "bin", "replace_writer")
    if not os.path.exists(writer):
        fail("the test writer is built (%s)" % writer)
    size = 32 * 1024 * 1024
    folder = tempfile.mkdtemp(prefix="rt-kill-")
    try:
        os.chmod(folder, 0o1777)
        target = os.path.join(folder, "Control.data")
        write(target, b"o" * size)

        def whole():
            data = read(target, "rb")
            return data is not None and len(data) == size and data == data[:1] * size and data[:1]

        changed = 0
        previous = b"o"
        killed = set()
        for trial in range(100):
            proc = subprocess.Popen([writer, target, str(size)])
            time.sleep(random.uniform(0.0, 0.15))
            proc.kill()
            proc.wait()
            killed.add(proc.pid)
            letter = whole()
            if not letter:
                fail("trial %d: the file is whole, old or new" % trial)
            # A writer killed in the instant between naming its file and the rename leaves the
            # named file; a later writer that gets as far as its look for leftovers removes it.
            # On a busy machine the next writer may itself be killed before that look, so the
            # named files of several killed writers can stand side by side for a while.
            # Anything not named by one of them is a leak.
            leftovers = [name for name in os.listdir(folder) if name != "Control.data"]
            strays = [name for name in leftovers
                      if not any(name.startswith(".tmp-%d-" % pid) for pid in killed)]
            if strays:
                fail("trial %d: only killed writers' own named files are left (found %r)" % (trial, strays))
            changed += letter != previous
            previous = letter
        print("ok: 100 writers killed mid-way left whole files and no stray temporary file (%d replaced it)" % changed)
        check(subprocess.run([writer, target, str(size), "once"], timeout=60).returncode == 0, "one more write works")
        check(whole() == b"z" and os.listdir(folder) == ["Control.data"],
              "the folder holds the new file, whole, and nothing else")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def console_request_and_hard_link():
    ensure_ticket_folder()
    remove_control()
    outside = tempfile.mkdtemp(prefix="rt-victim-")
    os.chmod(outside, 0o755)
    c = Console(console_copy(with_runtime=False))
    try:
        c.set_request("EMAILREAD;host;993;user;secret;imap;1;text;|")
        c.press("RequestBtn")
        check(wait_until(lambda: os.path.exists(CONTROL)) is not None, "Write makes the request file")
        check(stat.S_IMODE(os.lstat(CONTROL).st_mode) == 0o600, "the request file has mode 0600")
        remove_control()

        victim = victim_file(outside, "RESPONSE:forged")
        as_attacker("ln", victim, CONTROL)
        c.press("ResponseBtn")
        check(c.wait_response(INVALID + " (the file has more than one name (a hard link))"),
              "a hard-linked response file is refused, and the reason is said")
        check(read(victim) == "RESPONSE:forged" and os.path.samefile(victim, CONTROL),
              "and left in place, the linked file unchanged")
    finally:
        c.kill()
        remove_control()
        shutil.rmtree(outside, ignore_errors=True)
        for root in COPIES:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    ensure_attacker()
    run_cases([
        ("a hard-linked control file", hard_linked_control_file),
        ("links in the folders of channel paths", linked_folders),
        ("a reply that cannot be written", reply_that_cannot_be_written),
        ("writers killed in the middle of a write", killed_writers),
        ("the console's request file and a hard link", console_request_and_hard_link),
    ])
