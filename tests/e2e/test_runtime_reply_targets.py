"""What the command line's response path names, and what the reply does to it, as root and as an
ordinary user: a regular file is replaced; a link is followed to what it names; a FIFO (its
reader waiting) and a character device are written into and stay as they were; a link to
nothing, a socket and a folder are refused with their reason and nothing is made in their
place. Every node is made in a folder of the test's own (the character device by mknod, and
the process's standard output reached through a link there), never the system's own."""
import os
import socket
import stat
import subprocess
import threading

from runtime_e2e import PATIENCE, Runtime, check, run_cases

NOBODY = 65534


class FifoReader:
    """Reads a FIFO to its end on a thread, opened at once (waiting for its writer)."""

    def __init__(self, path):
        self.path = path
        self.got = None
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        with open(self.path, "rb") as f:
            self.got = f.read()

    def result(self):
        self.thread.join(timeout=PATIENCE)
        if self.thread.is_alive():  # no writer came: one that writes nothing ends the read
            os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
            self.thread.join(timeout=PATIENCE)
        return self.got


def node(path):
    """The node's kind, identity and link text, to tell that it stayed as it was."""
    try:
        st = os.lstat(path)
    except FileNotFoundError:
        return None
    return (stat.S_IFMT(st.st_mode), st.st_ino, os.readlink(path) if stat.S_ISLNK(st.st_mode) else None)


def make_targets(folder, uid):
    """The nodes, owned by the user who runs the runtime. Returns (name, expectation) pairs:
    ("file", path) the reply is in that file; ("fifo", reader) the reader gets it; ("stdout",
    None) the process's standard output gets it; ("kept", None) written into, left as it was;
    ("refused", reason)."""
    def own(path):
        os.lchown(path, uid, uid)
        return path

    p = lambda name: os.path.join(folder, name)  # noqa: E731
    with open(p("file"), "w") as f:
        f.write("an earlier, longer reply\n")
    own(p("file"))
    os.mkdir(p("elsewhere"))
    own(p("elsewhere"))
    with open(p("elsewhere/linked"), "w") as f:
        f.write("old")
    own(p("elsewhere/linked"))
    os.symlink("elsewhere/linked", p("link-to-file"))
    own(p("link-to-file"))
    os.mkfifo(p("fifo"), 0o600)
    own(p("fifo"))
    os.mkfifo(p("elsewhere/fifo"), 0o600)
    own(p("elsewhere/fifo"))
    os.symlink("elsewhere/fifo", p("link-to-fifo"))
    own(p("link-to-fifo"))
    os.mknod(p("null"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    os.chmod(p("null"), 0o666)
    os.symlink("elsewhere/none", p("dangling"))
    own(p("dangling"))
    server = socket.socket(socket.AF_UNIX)
    server.bind(p("socket"))
    server.close()
    own(p("socket"))
    os.mkdir(p("folder"))
    own(p("folder"))
    # The runtime's own standard output, as /dev/stdout names it.
    os.symlink("/proc/self/fd/1", p("stdout"))
    own(p("stdout"))
    return [
        ("file", ("file", p("file"))),
        ("link-to-file", ("file", p("elsewhere/linked"))),
        ("fifo", ("fifo", p("fifo"))),
        ("link-to-fifo", ("fifo", p("elsewhere/fifo"))),
        ("null", ("kept", None)),
        ("stdout", ("stdout", None)),
        ("dangling", ("refused", "the link names nothing")),
        ("socket", ("refused", "it is a socket")),
        ("folder", ("refused", "it is a folder")),
    ]


def reply_targets(uid):
    def run():
        rt = Runtime(display=False)
        try:
            for path in (rt.root, rt.folder):
                os.chmod(path, 0o755)
            os.chmod(rt.shared, 0o1777)
            for base, _, files in os.walk(rt.home):
                os.chown(base, uid, uid)
                for name in files:
                    os.chown(os.path.join(base, name), uid, uid)
            folder = os.path.join(rt.root, "targets")
            os.mkdir(folder)
            os.chown(folder, uid, uid)
            for name, (kind, detail) in make_targets(folder, uid):
                path = os.path.join(folder, name)
                reader = FifoReader(detail) if kind == "fifo" else None
                before = node(path)
                proc = subprocess.run([rt.exe, path, "ECHO;x"], env=rt.env(), cwd=rt.root, capture_output=True,
                                      timeout=PATIENCE, user=uid, group=uid, extra_groups=[])
                err = proc.stderr.decode("utf-8", "replace")
                said = "%s (uid %d)" % (name, uid)
                if kind == "file":
                    with open(detail) as f:
                        check(f.read() == "x", "%s: the reply replaces the file it names" % said)
                elif kind == "fifo":
                    got = reader.result()
                    check(got == b"x", "%s: the FIFO's reader gets the reply (got %r; %s)" % (said, got, err))
                elif kind == "stdout":
                    check(proc.stdout == b"x", "%s: the reply comes out on standard output (got %r; %s)"
                          % (said, proc.stdout, err))
                elif kind == "refused":
                    line = "TernvaleRT: %s: %s\n" % (path, detail)
                    check(line in err, "%s: refused, %r (got %r)" % (said, detail, err))
                check(proc.returncode == 0, "%s: the run ends as always (exit %r)" % (said, proc.returncode))
                if name == "file":
                    check(stat.S_ISREG(os.lstat(path).st_mode), "%s: a regular file stands there" % said)
                else:
                    check(node(path) == before, "%s: the node stays as it was" % said)
            check(not os.path.lexists(os.path.join(folder, "elsewhere", "none")),
                  "nothing is made where the dangling link points (uid %d)" % uid)
            check(os.listdir(os.path.join(folder, "folder")) == [], "nothing is made in the folder (uid %d)" % uid)
        finally:
            rt.cleanup()
    return run


if __name__ == "__main__":
    run_cases([("reply targets as root", reply_targets(0)),
               ("reply targets as an ordinary user", reply_targets(NOBODY))])
