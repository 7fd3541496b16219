#!/usr/bin/env python3
"""HTTPGET of a 10 MB page from a server on 127.0.0.1 through the staged TernvaleRT, into each kind
of reply target, against `curl -s -o` of the same page (target: ratio <= 1.3, peak <= 24 MiB), once
with a Content-Length and once with the body ended by the connection's close. The targets: the
command line's response file (a regular file), a FIFO and /dev/stdout (a pipe) named as the
response file, the shared control file ("REQUEST:HTTPGET;..." in the shared folder's Control.data)
and the poll file of a runtime in poll mode.

Times: curl is timed from exec to its exit (into a FIFO or a pipe, as the runtime is: to the page's
last byte read by the same reader). The runtime is timed twice in the same run: until its
reply is in place, "to the reply" (a regular file renamed into place, seen by inotify; the last
byte of the page read from the FIFO or the pipe), and to its exit, "to exit" (a script that waits
for the runtime waits for this; it includes the runtime's 100 ms end timer after the answer). Both
ratios are printed against the same curl times. The two programs are taken in turns, the order
swapping every pair. A one-shot runtime is timed from its exec. The poll file's runtime is in poll
mode already (its display up): it is timed from the request's rename into the poll file, and, apart,
from its first look at the file after that ("from the pickup"), as it looks every 10 ticks.

Memory: the runtime's peak is its maximum resident size under /usr/bin/time, in runs of its own,
for each target; the poll runtime's peak includes its display's libraries (a tiny ECHO through the
poll file is measured beside it). Runs under Xvfb for the poll file (re-runs itself under xvfb-run
when no display is set); the other targets run without a display. BENCH_RUNS sets the pairs (21);
BENCH_TARGETS narrows the targets ("file fifo stdout shared poll")."""
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from run_runtime import IN_MOVED_TO, IN_OPEN, FileWatch, peak_kib
from staged_runtime import copy_runtime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../startup"))
import run_startup  # noqa: E402

PAGE_BYTES = 10 * 1000 * 1000
MEMORY_RUNS = 5
TARGETS = os.environ.get("BENCH_TARGETS", "file fifo stdout shared poll").split()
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


def reply_size(path):
    size = os.path.getsize(path)
    os.remove(path)
    return size


def check_size(size, wanted, what):
    if size != wanted:
        sys.exit("the runtime's reply %s is not the page (%d bytes)" % (what, size))


def file_target(root, exe, env, url, measure):
    """The command line's response file: (ms to the reply in place, ms to exit), or the peak."""
    reply = os.path.join(root, "reply.txt")
    command = [exe, reply, "HTTPGET;%s;30" % url]
    if measure:
        result = peak_mib(root, env, command)
    else:
        watch = FileWatch(root)
        start = time.perf_counter()
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        done = watch.wait(os.path.basename(reply))
        proc.wait()
        result = ((done - start) * 1000.0, (time.perf_counter() - start) * 1000.0)
        watch.close()
    check_size(reply_size(reply), PAGE_BYTES, "file")
    return result


def read_all(stream, got):
    """Reads the stream to its end; got gets the time the page's last byte came, and the count."""
    count = 0
    while True:
        piece = os.read(stream.fileno(), 1 << 20)
        if not piece:
            break
        count += len(piece)
        if count == PAGE_BYTES:
            got["done"] = time.perf_counter()
    got["count"] = count
    got.setdefault("done", time.perf_counter())


def stream_target(root, exe, env, url, measure, kind, curl=False):
    """A FIFO or /dev/stdout (a pipe) named as the response file: the reader reads it whole. With
    curl, `curl -s -o` writes the same target for the same reader."""
    target = "/dev/stdout"
    if kind == "fifo":
        target = os.path.join(root, "reply.fifo")
        os.mkfifo(target)
    command = ["curl", "-s", "-o", target, url] if curl else [exe, target, "HTTPGET;%s;30" % url]
    measure_file = os.path.join(root, "time.txt")
    if measure:
        command = ["/usr/bin/time", "-f", "%M", "-o", measure_file, *command]
    got = {}
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stderr=subprocess.DEVNULL,
                            stdout=subprocess.PIPE if kind == "stdout" else subprocess.DEVNULL)
    stream = proc.stdout if kind == "stdout" else open(target, "rb")
    reader = threading.Thread(target=read_all, args=(stream, got))
    reader.start()
    proc.wait()
    ended = time.perf_counter()
    reader.join(60)
    stream.close()
    if kind == "fifo":
        os.remove(target)
    check_size(got.get("count", 0), PAGE_BYTES, kind)
    if measure:
        return peak_kib(measure_file) / 1024.0
    return (got["done"] - start) * 1000.0, (ended - start) * 1000.0


def shared_target(root, exe, env, url, measure):
    """The request in the shared control file, answered by a one-shot runtime."""
    control = os.path.join(root, "Control.data")
    with open(control, "w") as f:
        f.write("REQUEST:HTTPGET;%s;30" % url)
    os.chmod(control, 0o600)
    if measure:
        result = peak_mib(root, env, [exe])
    else:
        watch = FileWatch(root, IN_MOVED_TO)
        start = time.perf_counter()
        proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        done = watch.wait("Control.data")
        proc.wait()
        result = ((done - start) * 1000.0, (time.perf_counter() - start) * 1000.0)
        watch.close()
    check_size(reply_size(control), len("RESPONSE:") + PAGE_BYTES, "in the shared control file")
    return result


def poll_target(root, exe, env, url, measure):
    """The request in the poll file of a runtime in poll mode: (ms to the reply, ms to exit, ms from
    the runtime's pickup to the reply), timed from the request's rename into the poll file; or the
    peak. A URL of None asks for a tiny ECHO."""
    folder = os.path.join(root, "poll")
    os.makedirs(folder, exist_ok=True)
    poll = os.path.join(folder, "poll.txt")
    control = os.path.join(root, "Control.data")
    with open(control, "w") as f:
        f.write("POLLFORCOMMAND:" + poll)
    os.chmod(control, 0o600)
    measure_file = os.path.join(root, "time.txt")
    command = ["/usr/bin/time", "-f", "%M", "-o", measure_file, exe] if measure else [exe]
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while os.path.exists(control):
        time.sleep(0.01)
    time.sleep(0.5)  # the poll runtime's display and first look settle
    staged = os.path.join(root, "poll.next")
    with open(staged, "w") as f:
        f.write("REQUEST:" + ("HTTPGET;%s;30" % url if url else "ECHO;tiny"))
    os.chmod(staged, 0o600)
    watch = FileWatch(folder, IN_MOVED_TO | IN_OPEN)
    start = time.perf_counter()
    os.rename(staged, poll)
    picked = watch.wait("poll.txt", events=IN_OPEN)
    done = watch.wait("poll.txt", events=IN_MOVED_TO)
    proc.wait()
    ended = time.perf_counter()
    watch.close()
    size = reply_size(poll)
    if url:
        check_size(size, len("RESPONSE:") + PAGE_BYTES, "in the poll file")
    if measure:
        return peak_kib(measure_file) / 1024.0
    return (done - start) * 1000.0, (ended - start) * 1000.0, (done - picked) * 1000.0


def run_target(name, root, exe, env, url, measure=False):
    if name in ("fifo", "stdout"):
        return stream_target(root, exe, env, url, measure, name)
    return {"file": file_target, "shared": shared_target, "poll": poll_target}[name](root, exe, env, url, measure)


TARGET_NAMES = {"file": "command-line response file", "fifo": "FIFO", "stdout": "/dev/stdout",
                "shared": "shared control file", "poll": "poll file"}


def timed_pairs(root, exe, env, url, case, name):
    """The runtime to the reply and to exit against curl to exit, in turns; prints both ratios."""
    curl_out = os.path.join(root, "curl.html")
    target_env = poll_env(env) if name == "poll" else env
    ours = lambda: run_target(name, root, exe, target_env, url)  # noqa: E731
    theirs = lambda: run_startup.wall_ms(["curl", "-s", "-o", curl_out, url], env)  # noqa: E731
    if name in ("fifo", "stdout"):
        # curl into the same kind of target, read by the same reader: to its last byte read
        theirs = lambda: stream_target(root, exe, env, url, False, name, True)[0]  # noqa: E731
        with open(curl_out, "wb") as f:
            f.write(PAGE)
    ours()
    theirs()
    times, curl = [], []
    for i in range(run_startup.RUNS):
        if i % 2 == 0:
            a = ours()
            b = theirs()
        else:
            b = theirs()
            a = ours()
        times.append(a)
        curl.append(b)
    if os.path.getsize(curl_out) != PAGE_BYTES:
        sys.exit("curl did not fetch the page")
    spread = run_startup.spread
    to_reply, to_exit = [t[0] for t in times], [t[1] for t in times]
    print("HTTPGET of %d bytes %s into the %s, %d pairs: runtime to the reply %s ms, to exit %s ms; curl %s ms"
          % (PAGE_BYTES, case, TARGET_NAMES[name], run_startup.RUNS, spread(to_reply, 1), spread(to_exit, 1),
             spread(curl, 1)))
    print("  ratio to the reply %s, ratio to exit %s (target <= 1.3)"
          % (spread([a / b for a, b in zip(to_reply, curl)], 2), spread([a / b for a, b in zip(to_exit, curl)], 2)))
    if name == "poll":
        picked = [t[2] for t in times]
        print("  from the runtime's pickup to the reply %s ms, ratio %s"
              % (spread(picked, 1), spread([a / b for a, b in zip(picked, curl)], 2)))


def peak_mib(root, env, command):
    measure_file = os.path.join(root, "time.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measure_file, *command], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return peak_kib(measure_file) / 1024.0


def poll_env(env):
    return dict(env, DISPLAY=os.environ["DISPLAY"])


def peaks(root, exe, env, url, case):
    spread = run_startup.spread
    figures = []
    for name in TARGETS:
        target_env = poll_env(env) if name == "poll" else env
        runs = [run_target(name, root, exe, target_env, url, True) for _ in range(MEMORY_RUNS)]
        figures.append("%s %s" % (TARGET_NAMES[name], spread(runs, 1)))
        if name == "poll":
            tiny = [run_target(name, root, exe, target_env, None, True) for _ in range(MEMORY_RUNS)]
            figures.append("poll file, a tiny ECHO %s" % spread(tiny, 1))
    curl = peak_mib(root, env, ["curl", "-s", "-o", os.path.join(root, "curl.html"), url])
    print("peak %s, %d runs each (target <= 24 MiB), MiB: %s; curl %.1f"
          % (case, MEMORY_RUNS, "; ".join(figures), curl))


def measure(root, exe, env, url, case):
    for name in TARGETS:
        timed_pairs(root, exe, env, url, case, name)
    peaks(root, exe, env, url, case)


def main():
    if "poll" in TARGETS and not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])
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
