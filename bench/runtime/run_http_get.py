#!/usr/bin/env python3
"""A command-line HTTPGET of a 10 MB page from a server on 127.0.0.1 through the staged
TernvaleRT, against `curl -s -o` of the same page (target: ratio <= 1.3, peak <= 24 MiB), once
with a Content-Length and once with the body ended by the connection's close.

Times: curl is timed from exec to its exit. The runtime is timed twice in the same run: from exec
until its reply file is renamed into place (inotify), "to the reply", and from exec to its exit,
"to exit" (a script that waits for the runtime waits for this; it includes the runtime's 100 ms
end timer after the answer). Both ratios are printed against the same curl times: "ratio to the
reply" is to-the-reply / curl, "ratio to exit" is to-exit / curl. The two programs are taken in
turns, the order swapping every pair.

Memory: the runtime's peak is its maximum resident size under /usr/bin/time, in runs of its
own: for the command line's response file (the body written as it arrives) and for the shared
control file (the request "REQUEST:HTTPGET;..." in the shared folder's control file; there the
body is still collected whole before its reply is written, so its peak holds the whole body).
Runs without a display, as neither request needs one."""
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from run_runtime import FileWatch, peak_kib
from staged_runtime import copy_runtime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../startup"))
import run_startup  # noqa: E402

PAGE_BYTES = 10 * 1000 * 1000
MEMORY_RUNS = 5
# Printable text, as a web page is: a reply passes through the channel as text.
PAGE = (b"<p>TernvaleRT benchmark page line</p>\n" * (PAGE_BYTES // 38 + 1))[:PAGE_BYTES]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        if self.path.endswith("/unsized.html"):
            # No length: the body ends when the connection closes.
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)


def runtime_times(root, exe, env, reply, request):
    """(ms to the reply in place, ms to exit) of one command-line run."""
    if os.path.exists(reply):
        os.remove(reply)
    watch = FileWatch(root)
    start = time.perf_counter()
    proc = subprocess.Popen([exe, reply, request], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done = watch.wait(os.path.basename(reply))
    proc.wait()
    ended = time.perf_counter()
    watch.close()
    if os.path.getsize(reply) != PAGE_BYTES:
        sys.exit("the runtime's reply is not the page")
    return (done - start) * 1000.0, (ended - start) * 1000.0


def timed_pairs(root, exe, env, url, case):
    """The runtime to the reply and to exit against curl to exit, in turns; prints both ratios."""
    reply = os.path.join(root, "reply.txt")
    curl_out = os.path.join(root, "curl.html")
    request = "HTTPGET;%s;30" % url
    ours = lambda: runtime_times(root, exe, env, reply, request)  # noqa: E731
    theirs = lambda: run_startup.wall_ms(["curl", "-s", "-o", curl_out, url], env)  # noqa: E731
    ours()
    theirs()
    to_reply, to_exit, curl = [], [], []
    for i in range(run_startup.RUNS):
        if i % 2 == 0:
            a = ours()
            b = theirs()
        else:
            b = theirs()
            a = ours()
        to_reply.append(a[0])
        to_exit.append(a[1])
        curl.append(b)
    if os.path.getsize(curl_out) != PAGE_BYTES:
        sys.exit("curl did not fetch the page")
    spread = run_startup.spread
    print("command-line HTTPGET of %d bytes %s, %d pairs: runtime to the reply %s ms, to exit %s ms; curl %s ms"
          % (PAGE_BYTES, case, run_startup.RUNS, spread(to_reply, 1), spread(to_exit, 1), spread(curl, 1)))
    print("  ratio to the reply %s, ratio to exit %s (target <= 1.3)"
          % (spread([a / b for a, b in zip(to_reply, curl)], 2), spread([a / b for a, b in zip(to_exit, curl)], 2)))


def peak_mib(root, env, command):
    measure_file = os.path.join(root, "time.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure_file, *command], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return peak_kib(measure_file) / 1024.0


def shared_control_run(root, exe, env, url):
    """One run answering the request from the shared control file; its peak in MiB."""
    control = os.path.join(root, "Control.data")
    with open(control, "w") as f:
        f.write("REQUEST:HTTPGET;%s;30" % url)
    os.chmod(control, 0o600)
    peak = peak_mib(root, env, [exe])
    if os.path.getsize(control) != len("RESPONSE:") + PAGE_BYTES:
        sys.exit("the shared control file's request was not answered with the page")
    os.remove(control)
    return peak


def peaks(root, exe, env, url, case):
    reply = os.path.join(root, "reply.txt")
    request = "HTTPGET;%s;30" % url
    line = [peak_mib(root, env, [exe, reply, request]) for _ in range(MEMORY_RUNS)]
    shared = [shared_control_run(root, exe, env, url) for _ in range(MEMORY_RUNS)]
    curl = peak_mib(root, env, ["curl", "-s", "-o", os.path.join(root, "curl.html"), url])
    spread = run_startup.spread
    print("peak %s, %d runs each (target <= 24 MiB): command line %s MiB; shared control file %s MiB"
          " (the body collected whole); curl %.1f MiB" % (case, MEMORY_RUNS, spread(line, 1), spread(shared, 1), curl))


def measure(root, exe, env, url, case):
    timed_pairs(root, exe, env, url, case)
    peaks(root, exe, env, url, case)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    root = tempfile.mkdtemp(prefix="bench-httpget-")
    try:
        exe, env = copy_runtime(root, base)
        measure(root, exe, env, base + "page.html", "with a Content-Length")
        measure(root, exe, env, base + "unsized.html", "without a Content-Length")
    finally:
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
