#!/usr/bin/env python3
"""A command-line HTTPGET of a 10 MB page from a server on 127.0.0.1 through the staged
TernvaleRT, against `curl -s -o` of the same page (target: ratio <= 1.3, peak <= 24 MiB), once
with a Content-Length and once with the body ended by the connection's close.

The runtime is timed from exec until its reply file is renamed into place (inotify), curl
from exec to exit; the two are taken in turns, the order swapping every pair. The runtime's
peak is its maximum resident size under /usr/bin/time, in runs of its own. Runs without a
display, as a command-line request needs none."""
import http.server
import os
import shutil
import statistics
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


def measure(root, exe, env, url, case):
    """The paired times and the peaks of one page address."""
    reply = os.path.join(root, "reply.txt")
    curl_out = os.path.join(root, "curl.html")
    request = "HTTPGET;%s;30" % url

    def runtime_ms(argv, env):
        if os.path.exists(reply):
            os.remove(reply)
        watch = FileWatch(root)
        start = time.perf_counter()
        proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        done = watch.wait("reply.txt")
        proc.wait()
        watch.close()
        if os.path.getsize(reply) != PAGE_BYTES:
            sys.exit("the runtime's reply is not the page")
        return (done - start) * 1000.0

    def timed(argv, env):
        return runtime_ms(argv, env) if argv[0] == exe else run_startup.wall_ms(argv, env)

    run_startup.paired("command-line HTTPGET of %d bytes %s against curl -s -o" % (PAGE_BYTES, case), timed,
                       [exe, reply, request], ["curl", "-s", "-o", curl_out, url], env, "ratio <= 1.3")
    if os.path.getsize(curl_out) != PAGE_BYTES:
        sys.exit("curl did not fetch the page")

    peaks = []
    measure_file = os.path.join(root, "time.txt")
    for _ in range(MEMORY_RUNS):
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure_file, exe, reply, request], env=env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        peaks.append(peak_kib(measure_file) / 1024.0)
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure_file, "curl", "-s", "-o", curl_out, url], env=env,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    print("peak %s: runtime %.1f MiB (%.1f-%.1f), %d runs (target <= 24 MiB); curl %.1f MiB"
          % (case, statistics.median(peaks), min(peaks), max(peaks), MEMORY_RUNS, peak_kib(measure_file) / 1024.0))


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
