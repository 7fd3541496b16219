"""TernvaleRT against hostile service hosts on 127.0.0.1: for each network keyword, a body
that never ends, a 200 MB body, a body that drips and headers that come a byte a second.
Each answers as a failed transfer, said on standard error, within the keyword's timeout,
with the runtime's peak memory (VmHWM, read from /proc while it runs) under 64 MiB and its
address space capped at 1 GiB. Bodies up to the channel's limit still come through whole; a large download streams
into its file; a download onto a full file system or above its size limit keeps the old
file and says why; and a command-line request does not cut short a control-file request
that is waiting for the web. A same-origin redirect is followed before its body, whatever
that body's size or pace, and once a request has gone over https no hop goes back to http."""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

from hostile_server import FULL_BYTES, HopServer, HostileServer
from runtime_e2e import Runtime, check, fail, read, run_cases, write

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from big_download_server import big_download_server  # noqa: E402
from peak_memory import high_water_kib  # noqa: E402

PEAK_LIMIT_KIB = 64 * 1024
ADDRESS_SPACE_KIB = 1024 * 1024
DOWNLOAD_LIMIT = 4 * 1024 * 1024
BIG_FILE = 24 * 1024 * 1024
QUICK = 3  # the timeout of the keywords that take one
DIGITS = b"0123456789abcdef"  # a big download's file: the bytes 01 23 45 67 89 AB CD EF over and over

# (keyword, request, answer of a failed transfer, timeout in seconds, cloud command attacked)
KEYWORDS = [
    ("HTTPGET", "HTTPGET;{host}/page;%d" % QUICK, "", QUICK, "all"),
    ("HTTPPOST", "HTTPPOST;{host}/page;a=b;%d" % QUICK, "", QUICK, "all"),
    ("PUBLICIP", "PUBLICIP;%d" % QUICK, "FAILED", QUICK, "all"),
    ("INTERNETTIMEGMT", "INTERNETTIMEGMT;%d" % QUICK, "FAILED", QUICK, "all"),
    ("EMAILREAD", "EMAILREAD;h;1;u;p;t;s;f;~", "FAILED~~~~~", 20, "all"),
    ("CLOUDSHARING", "CLOUDSHARING;id;pw", "FAILED", 20, "index"),
    ("CLOUDDOWNLOAD", "CLOUDDOWNLOAD;id;pw;{target}", "FAILED", 60, "download"),
    ("CLOUDUPLOAD", "CLOUDUPLOAD;id;pw;{upload}", "FAILED", 60, "upload"),
    ("CLOUDDELETE", "CLOUDDELETE;id;pw;x", "FAILED", 60, "delete"),
]
# Attacks that the body limits end at once, and those that only the timeouts end (kept to
# the keywords whose timeout is short, and two of the twenty-second ones).
LIMITED = ("endless", "huge")
TIMED = ("drip", "slowhead")
TIMED_KEYWORDS = ("HTTPGET", "HTTPPOST", "PUBLICIP", "INTERNETTIMEGMT", "EMAILREAD", "CLOUDSHARING")


class Measured:
    def __init__(self, code, peak_kib, seconds, stderr):
        self.code, self.peak_kib, self.seconds, self.stderr = code, peak_kib, seconds, stderr


def run_measured(rt, args, limit=120.0):
    """Runs the runtime to its end under a 1 GiB address-space cap, reading its peak resident
    memory (VmHWM) from /proc while it runs. (The resource usage that wait4 reports would count
    the resident size of this test's own process, forked before the exec.)"""
    errors = tempfile.TemporaryFile()
    command = ["/bin/sh", "-c", 'ulimit -v %d && exec "$0" "$@"' % ADDRESS_SPACE_KIB, rt.exe, *args]
    started = time.time()
    proc = subprocess.Popen(command, env=rt.env(), cwd=rt.root, stdout=subprocess.DEVNULL, stderr=errors)
    peak = 0
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        peak = max(peak, high_water_kib(proc.pid))
        if time.time() - started > limit:
            proc.kill()
            pid, status, usage = os.wait4(proc.pid, 0)
            break
        time.sleep(0.02)
    proc.returncode = os.waitstatus_to_exitcode(status)
    errors.seek(0)
    return Measured(proc.returncode, peak, time.time() - started,
                    errors.read().decode("utf-8", "replace"))


class LimitRuntime(Runtime):
    """A fresh staged runtime (no display) whose service hosts are the hostile server's."""

    def __init__(self, web, cloud, download_limit=DOWNLOAD_LIMIT):
        super().__init__(isolated=True, display=False)
        with open(self.path("TernvaleRT.conf"), "w") as f:
            f.write("WebServiceHost=%s\nCloudServiceHost=%s\nCloudDownloadMaxBytes=%d\n" % (web, cloud, download_limit))
        self.target = os.path.join(self.root, "kept.bin")
        write(self.target, b"old file")
        self.upload = os.path.join(self.root, "up.txt")
        write(self.upload, b"0123456789")

    def ask(self, request, limit=120.0):
        """The reply, the measured run and the reply file's path."""
        reply = os.path.join(self.root, "reply.txt")
        run = run_measured(self, [reply, request], limit)
        return read(reply, "rb"), run


def ask_under_attack(server, keyword, attack):
    """A fresh runtime whose hosts answer with the attack, asked the keyword's request: the
    runtime (for the caller to clean up), the reply, the measured run, the keyword's failure
    reply and its timeout."""
    name, request, failed, timeout, command = next(k for k in KEYWORDS if k[0] == keyword)
    host = server.host(attack, command)
    rt = LimitRuntime(host, host)
    try:
        reply, run = rt.ask(request.format(host=host, target=rt.target, upload=rt.upload), timeout + 60)
    except BaseException:
        rt.cleanup()
        raise
    return rt, reply, run, failed, timeout


def attack_case(server, keyword, attack):
    rt, reply, run, failed, timeout = ask_under_attack(server, keyword, attack)
    host = server.host(attack, next(k for k in KEYWORDS if k[0] == keyword)[4])
    try:
        problems = []
        if run.code != 0:
            problems.append("ended with %r: %s" % (run.code, run.stderr[-300:]))
        if reply is None or reply.decode("utf-8", "replace") != failed:
            problems.append("answered %r, not %r" % (reply if reply is None else reply[:60], failed))
        if run.peak_kib >= PEAK_LIMIT_KIB:
            problems.append("peaked at %d KiB" % run.peak_kib)
        if run.seconds > timeout + 30:
            problems.append("took %.1f s with a timeout of %d s" % (run.seconds, timeout))
        if keyword == "CLOUDDOWNLOAD" and read(rt.target, "rb") != b"old file":
            problems.append("did not keep the old file")
        if "TernvaleRT: %s: %s/" % (keyword, host) not in run.stderr:
            problems.append("said nothing of the failed transfer on standard error (%r)" % run.stderr[-300:])
        return "%s against %s: %s (peak %d KiB, %.1f s)" % (
            keyword, attack, "; ".join(problems) or "ok", run.peak_kib, run.seconds), not problems
    finally:
        rt.cleanup()


def run_against_one_server(case, cases, workers, what):
    """Runs case(server, *c) for each of the cases, a few at a time, against one hostile
    server; each gives its line and whether it passed."""
    server = HostileServer()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(lambda c: case(server, *c), cases))
        for line, good in results:
            print(("ok: " if good else "FAIL: ") + line, flush=True)
        if not all(good for _, good in results):
            fail(what)
    finally:
        server.close()


def hostile_bodies():
    cases = [(k[0], a) for k in KEYWORDS for a in LIMITED] + [(k, a) for k in TIMED_KEYWORDS for a in TIMED]
    run_against_one_server(attack_case, cases, 4,
                           "every keyword answers a hostile server as a failed transfer, within bounds")


def bodies_up_to_the_limit():
    """A body just below the channel's limit is passed on whole, still under 64 MiB."""
    server = HostileServer()
    try:
        host = server.host("full")
        rt = LimitRuntime(host, server.host("full", "index"))
        cases = [("HTTPGET;%s/page;30" % host, lambda r: r == b"P" * FULL_BYTES),
                 ("EMAILREAD;h;1;u;p;t;s;f;~", lambda r: r == b"SUCCESS~~" + b"M" * (FULL_BYTES - 7) + b"~~~")]
        for request, good in cases:
            reply, run = rt.ask(request)
            check(run.code == 0 and reply is not None and good(reply),
                  "%s passes on a body of %d bytes (got %r bytes)" % (request.split(";")[0], FULL_BYTES,
                                                                     None if reply is None else len(reply)))
            check(run.peak_kib < PEAK_LIMIT_KIB, "with a peak of %d KiB" % run.peak_kib)
        rt.cleanup()
    finally:
        server.close()


def large_and_refused_downloads():
    httpd, base = big_download_server(BIG_FILE, DIGITS)
    try:
        rt = LimitRuntime(base, base, download_limit=1 << 30)
        try:
            target = os.path.join(rt.root, "big.bin")
            reply, run = rt.ask("CLOUDDOWNLOAD;id;pw;" + target)
            data = read(target, "rb")
            check(reply == b"SUCCESS" and data is not None and len(data) == BIG_FILE and
                  data == b"\x01\x23\x45\x67\x89\xab\xcd\xef" * (BIG_FILE // 8),
                  "a download of %d bytes is written whole" % BIG_FILE)
            check(run.peak_kib < PEAK_LIMIT_KIB, "while the runtime peaks at %d KiB" % run.peak_kib)
        finally:
            rt.cleanup()

        rt = LimitRuntime(base, base, download_limit=BIG_FILE - 1)
        try:
            reply, run = rt.ask("CLOUDDOWNLOAD;id;pw;" + rt.target)
            check(reply == b"FAILED" and read(rt.target, "rb") == b"old file",
                  "a download above CloudDownloadMaxBytes fails and keeps the old file")
            check("TernvaleRT: %s: the download is larger than the limit of %d bytes" % (rt.target, BIG_FILE - 1)
                  in run.stderr, "and says so on standard error (got %r)" % run.stderr)
            check(sorted(os.listdir(rt.root)) == sorted(["TernvaleRT", "home", "shared", "kept.bin", "up.txt",
                                                         "reply.txt"]), "no temporary file is left behind")
        finally:
            rt.cleanup()
    finally:
        httpd.shutdown()
        httpd.server_close()


def redirect_case(server, keyword, attack):
    rt, reply, run, _, _ = ask_under_attack(server, keyword, attack)
    try:
        if keyword == "HTTPGET":
            good = reply == b"the target page"
        elif keyword == "PUBLICIP":
            good = reply == b"the target page"  # the stand-in service's page stands for the address
        else:
            good = reply == b"SUCCESS" and read(rt.target, "rb") == b"ABC"
        problems = [] if run.code == 0 and good else ["answered %r (%s)" % (reply and reply[:60], run.stderr[-300:])]
        if run.peak_kib >= PEAK_LIMIT_KIB:
            problems.append("peaked at %d KiB" % run.peak_kib)
        return "%s through a same-origin %s: %s" % (keyword, attack, "; ".join(problems) or "ok"), not problems
    finally:
        rt.cleanup()


def redirect_bodies():
    """A same-origin redirect with a body (a page, 20 MB with or without its length, one that
    drips for longer than HTTPGET's timeout, or one whose head announces more than the keyword's
    body limit) behaves as one without: HTTPGET and PUBLICIP answer the target's text and
    CLOUDDOWNLOAD writes the target's file, with nothing of the redirect's body in either."""
    cases = [("HTTPGET", "302-html"), ("HTTPGET", "307-huge"), ("HTTPGET", "302-drip"),
             ("CLOUDDOWNLOAD", "307-html"), ("CLOUDDOWNLOAD", "302-huge"), ("CLOUDDOWNLOAD", "307-drip"),
             ("PUBLICIP", "302-long"), ("HTTPGET", "302-claimed"), ("HTTPGET", "302-sized"),
             ("CLOUDDOWNLOAD", "307-claimed")]
    run_against_one_server(redirect_case, cases, 3, "a redirect's body is never read")


def https_then_http():
    """http -> https -> http is refused, and the last server gets nothing; http -> https ->
    https is followed. The runtime trusts the test's certificate in a mount namespace of its
    own, where the certificate is bound over the system's bundle."""
    if os.geteuid() != 0:
        print("skip: binding a certificate bundle needs root", flush=True)
        return
    rt = LimitRuntime("http://127.0.0.1:9", "http://127.0.0.1:9")
    key, cert, bundle = (os.path.join(rt.root, name) for name in ("key.pem", "cert.pem", "bundle.pem"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    shutil.copyfile(cert, bundle)
    plain, encrypted, last = HopServer(), HopServer((cert, key)), HopServer()
    try:
        cases = [(last.base + "/page", "", "refused to follow a redirect from https to http"),
                 (encrypted.base + "/page", "the target page", None)]
        for target, wanted, said in cases:
            reply = os.path.join(rt.root, "reply.txt")
            request = "HTTPGET;%s/to?%s/to?%s;20" % (plain.base, encrypted.base, target)
            mount = 'mount --bind "$BUNDLE" /etc/ssl/certs/ca-certificates.crt && exec "$0" "$@"'
            run = subprocess.run(["unshare", "--mount", "/bin/sh", "-c", mount, rt.exe, reply, request],
                                 env=dict(rt.env(), BUNDLE=bundle), cwd=rt.root, capture_output=True, timeout=120)
            stderr = run.stderr.decode("utf-8", "replace")
            check(run.returncode == 0 and read(reply) == wanted,
                  "http -> https -> %s answers %r (got %r: %s)" % (target[:5], wanted, read(reply), stderr[-300:]))
            if said:
                check(said in stderr, "and says why (got %r)" % stderr[-300:])
        check(last.paths == [], "the http server after https gets nothing (got %r)" % last.paths)
    finally:
        for server in (plain, encrypted, last):
            server.close()
        rt.cleanup()


def full_file_system():
    """A download into a small tmpfs that it does not fit: "FAILED", the path and the reason
    on standard error, the old file kept and the space given back."""
    if os.geteuid() != 0:
        print("skip: mounting a tmpfs needs root", flush=True)
        return
    httpd, base = big_download_server(2 * 1024 * 1024, DIGITS)
    rt = LimitRuntime(base, base)
    small = os.path.join(rt.root, "small")
    os.mkdir(small)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", small]).returncode == 0
    try:
        if not mounted:
            fail("a 1 MB tmpfs can be mounted")
        target = os.path.join(small, "kept.bin")
        write(target, b"old file")
        reply, run = rt.ask("CLOUDDOWNLOAD;id;pw;" + target)
        check(reply == b"FAILED", "a download onto a full file system answers FAILED (got %r)" % reply)
        check("TernvaleRT: %s: No space left on device\n" % target in run.stderr,
              "the path and the reason go to standard error (got %r)" % run.stderr)
        check(read(target, "rb") == b"old file" and os.listdir(small) == ["kept.bin"],
              "the old file is kept and nothing else is left")
        free = os.statvfs(small)
        check(free.f_bfree * free.f_frsize > 900 * 1024, "the space is given back")
    finally:
        if mounted:
            subprocess.run(["umount", small], check=True)
        rt.cleanup()
        httpd.shutdown()
        httpd.server_close()


def request_in_flight():
    """Started with a command-line request while a control-file request waits two seconds for
    its page, the runtime answers both, the control file with the page, and only then ends."""
    server = HostileServer()
    rt = LimitRuntime(server.base, server.base)
    try:
        write(rt.control, "REQUEST:HTTPGET;%s/slow/all/page;10" % server.base)
        reply, run = rt.ask("ECHO;now")
        check(run.code == 0 and reply == b"now", "the command-line request is answered (got %r)" % reply)
        check(read(rt.control) == "RESPONSE:the slow page",
              "the control file gets the page, not an empty reply (got %r)" % read(rt.control))
    finally:
        rt.cleanup()
        server.close()


if __name__ == "__main__":
    run_cases([
        ("hostile bodies for every keyword", hostile_bodies),
        ("redirects with a body", redirect_bodies),
        ("http, then https, then http", https_then_http),
        ("bodies up to the channel's limit", bodies_up_to_the_limit),
        ("a large download and one above the size limit", large_and_refused_downloads),
        ("a download onto a full file system", full_file_system),
        ("a command-line request while a control-file request is in flight", request_in_flight),
    ])
    print("all runtime service limit checks passed", flush=True)
