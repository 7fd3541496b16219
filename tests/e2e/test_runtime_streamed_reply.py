"""TernvaleRT's HTTPGET writes a page's body into a regular reply file as it arrives, from a server on
127.0.0.1 that sends half the body, then waits for the test. While it waits, the bytes so far are
in the runtime's new file in the target's folder (unnamed), and the target holds what it held. The
rest of the body then puts the whole page in place; a connection reset there leaves no part of the
page anywhere (the reply is the empty text of a failed transfer, as before). The same holds with
and without a Content-Length, for the command line's response file and the local control file;
a FIFO still gets the whole body, and a body that does not fit its file system keeps the old reply.
A target its user changes while the body comes (a FIFO with a reader, a link to another file, the
folder moved away and a new one made) gets the page by what its path names once the body is whole."""
import http.server
import os
import shutil
import socket
import stat
import struct
import subprocess
import threading

from runtime_e2e import Runtime, check, read, run_cases, wait_for, write

HALF = 3 * 1024 * 1024
# Bytes of every value, not UTF-8: the reply is the body as it came.
PAGE = bytes(range(256)) * (2 * HALF // 256)


class PausingServer:
    """Serves the page (PAGE) at /sized and /unsized; /.../pause stops after HALF bytes until go()
    is called with "rest" (the other half is sent) or "reset" (the connection is reset)."""

    def __init__(self, page=PAGE):
        self.next = threading.Event()
        self.how = None
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                self.send_response(200)
                if self.path.startswith("/sized"):
                    self.send_header("Content-Length", str(len(page)))
                else:
                    self.send_header("Connection", "close")
                    self.close_connection = True
                self.end_headers()
                if not self.path.endswith("/pause"):
                    self.wfile.write(page)
                    return
                self.wfile.write(page[:HALF])
                self.wfile.flush()
                outer.next.wait(60)
                if outer.how == "rest":
                    self.wfile.write(page[HALF:])
                    return
                # A reset with no end before it: a body without a length is cut, not ended.
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                os.close(self.connection.detach())
                self.close_connection = True

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d" % self.httpd.server_address[1]

    def go(self, how):
        self.how = how
        self.next.set()

    def close(self):
        self.next.set()
        self.httpd.shutdown()
        self.httpd.server_close()


def unnamed_file_size(pid, folder):
    """The size of the runtime's open unnamed file in the folder, or None."""
    fds = "/proc/%d/fd" % pid
    try:
        for fd in os.listdir(fds):
            try:
                target = os.readlink(os.path.join(fds, fd))
                if target.startswith(folder + "/") and target.endswith("(deleted)"):
                    return os.stat(os.path.join(fds, fd)).st_size
            except OSError:
                pass
    except OSError:
        pass
    return None


def paused_case(sized, how, local):
    server = PausingServer()
    rt = Runtime(display=False)
    try:
        url = "%s/%s/pause" % (server.base, "sized" if sized else "unsized")
        if local:
            target = rt.path("ternvalecontrol.txt")
            write(rt.control, "REQUEST:RUNUNTILQUIT")
            rt.start()
            check(wait_for(lambda: read(rt.control) == "RESPONSE:Done"), "the runtime keeps running")
            write(target, "REQUESTFILE:HTTPGET;%s;30" % url)
            old = None  # the carrier deletes the request before it is carried
        else:
            target = os.path.join(rt.root, "reply.bin")
            old = b"the old reply"
            write(target, old)
            rt.start([target, "HTTPGET;%s;30" % url])
        folder = os.path.dirname(target)
        before = sorted(name for name in os.listdir(folder) if name != os.path.basename(target))
        what = "%s, %s, %s:" % ("sized" if sized else "unsized", "local control file" if local else "command line", how)
        check(wait_for(lambda: (unnamed_file_size(rt.proc.pid, folder) or 0) >= HALF),
              "%s half the body is in the runtime's unnamed file while the rest is awaited" % what)
        check(read(target, "rb") == old, "%s the target holds what it held meanwhile" % what)
        server.go(how)
        wanted = PAGE if how == "rest" else b""
        check(wait_for(lambda: read(target, "rb") == wanted),
              "%s the target then holds %s" % (what, "the whole page" if wanted else "the empty reply"))
        after = sorted(name for name in os.listdir(folder) if name != os.path.basename(target))
        check(after == before, "%s nothing else is left in its folder (%r)" % (what, after))
        if local:
            write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "%s the runtime ends well" % what)
        if how == "reset":
            check("TernvaleRT: HTTPGET: " + url in rt.stderr, "%s the failed transfer is said (%r)" % (what, rt.stderr))
    finally:
        server.close()
        rt.cleanup()


def paused_bodies():
    for sized in (True, False):
        for how in ("rest", "reset"):
            paused_case(sized, how, False)
    paused_case(False, "rest", True)
    paused_case(True, "reset", True)


def fifo_target():
    server = PausingServer()
    rt = Runtime(display=False)
    try:
        fifo = os.path.join(rt.root, "reply.fifo")
        os.mkfifo(fifo)
        got = []
        reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()))
        reader.start()
        code = rt.run([fifo, "HTTPGET;%s/unsized;30" % server.base])
        reader.join(60)
        check(code == 0 and got == [PAGE], "a FIFO gets the whole page (%r bytes)" % [len(g) for g in got])
    finally:
        server.close()
        rt.cleanup()


def to_fifo(target):
    os.remove(target)
    os.mkfifo(target)
    got = []
    reader = threading.Thread(target=lambda: got.append(open(target, "rb").read()), daemon=True)
    reader.start()
    return lambda: reader.join(60) or (stat.S_ISFIFO(os.lstat(target).st_mode) and got == [PAGE])


def to_link(target):
    other = os.path.join(os.path.dirname(os.path.dirname(target)), "other.bin")
    write(other, b"the other file")
    os.remove(target)
    os.symlink(other, target)
    return lambda: os.path.islink(target) and read(other, "rb") == PAGE


def folder_moved(target):
    folder = os.path.dirname(target)
    os.rename(folder, folder + "-moved")
    os.mkdir(folder)
    return lambda: read(target, "rb") == PAGE and read(os.path.join(folder + "-moved", "reply.bin"), "rb") == b"old"


def changed_targets():
    """The user changes the target while half the body is in: the page goes where the path
    leads once the body is whole, a FIFO written into, a link followed, never what was there."""
    for name, change in (("a FIFO with a reader", to_fifo), ("a link to another file", to_link),
                         ("its folder moved away, a new one made", folder_moved)):
        server = PausingServer()
        rt = Runtime(display=False)
        try:
            folder = os.path.join(rt.root, "out")
            os.mkdir(folder)
            target = os.path.join(folder, "reply.bin")
            write(target, b"old")
            rt.start([target, "HTTPGET;%s/sized/pause;30" % server.base])
            check(wait_for(lambda: (unnamed_file_size(rt.proc.pid, folder) or 0) >= HALF),
                  "%s: half the body is in" % name)
            holds = change(target)
            server.go("rest")
            check(rt.wait() == 0 and holds(), "%s: the page is where the path leads now (%r)" % (name, rt.stderr))
        finally:
            server.close()
            shutil.rmtree(os.path.join(rt.root, "out-moved"), ignore_errors=True)
            rt.cleanup()


def full_file_system():
    """A body that does not fit the reply file's file system: the target keeps what it held, the
    path and the reason are said, and nothing else is left there."""
    if os.geteuid() != 0:
        print("skip: mounting a tmpfs needs root", flush=True)
        return
    server = PausingServer()
    rt = Runtime(display=False)
    small = os.path.join(rt.root, "small")
    os.mkdir(small)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", small]).returncode == 0
    try:
        check(mounted, "a 1 MB tmpfs can be mounted")
        target = os.path.join(small, "reply.bin")
        write(target, b"the old reply")
        code = rt.run([target, "HTTPGET;%s/unsized;30" % server.base])
        check(code == 0 and read(target, "rb") == b"the old reply" and os.listdir(small) == ["reply.bin"],
              "a body that does not fit keeps the old reply and leaves nothing else (%r)" % os.listdir(small))
        check("TernvaleRT: %s: No space left on device\n" % target in rt.stderr,
              "the path and the reason are said (%r)" % rt.stderr)
    finally:
        if mounted:
            subprocess.run(["umount", small], check=True)
        server.close()
        rt.cleanup()


if __name__ == "__main__":
    run_cases([
        ("a body paused half-way, then finished or reset", paused_bodies),
        ("a FIFO as the reply target", fifo_target),
        ("a target changed while the body comes", changed_targets),
        ("a reply file on a full file system", full_file_system),
    ])
