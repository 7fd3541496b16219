#!/usr/bin/env python3
"""CLOUDUPLOAD of a 20 MB file through the staged TernvaleRT to a cloud stand-in on
127.0.0.1, against curl posting the same hexadecimal parts to the same server.

The runtime's time per part is the time from the arrival of one part's request at the
server to the arrival of the next (the runtime's work between parts included). The kit's
HTTP client ends every wait at a one-second tick, so a part never takes less than a second;
the figure to compare with curl is the time above that floor. curl's time per part is the
wall time of one curl process posting one part's exact form body.

Run under Xvfb (re-runs itself under xvfb-run when no display is set)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import http.server
import urllib.parse

BUILD = os.environ.get("SUITE_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../build"))
FILE_BYTES = 20 * 1024 * 1024
FLOOR_SECONDS = 1.0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.reply("SUCCESS-T1" if "cmd=uploadstart" in self.path else "ERROR")

    def do_POST(self):
        arrived = time.perf_counter()
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        command = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query).get("cmd", [""])[0]
        if command == "uploadpart":
            fields = urllib.parse.parse_qs(body.decode("ascii"))
            self.server.parts.append((arrived, fields["data"][0]))
        self.reply({"index": "WRITE~10~100~", "uploadpart": "SUCCESS", "uploaddone": "SUCCESS"}.get(command, "?"))

    def reply(self, text):
        data = text.encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", sys.executable] + sys.argv)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.parts = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]

    root = tempfile.mkdtemp(prefix="bench-cloud-")
    try:
        folder = os.path.join(root, "TernvaleRT")
        shutil.copytree(os.path.join(BUILD, "stage", "TernvaleRT"), folder, symlinks=True)
        with open(os.path.join(folder, "TernvaleRT.conf"), "w") as f:
            f.write("CloudServiceHost=%s\n" % base)
        with open(os.path.join(folder, "SharedTicketPath.data"), "w") as f:
            f.write(root)
        data = os.urandom(FILE_BYTES)
        path = os.path.join(root, "upload.zip")
        with open(path, "wb") as f:
            f.write(data)
        env = dict(os.environ, HOME=root, NO_AT_BRIDGE="1")
        reply_path = os.path.join(root, "reply.txt")
        started = time.perf_counter()
        subprocess.run([os.path.join(folder, "TernvaleRT"), reply_path, "CLOUDUPLOAD;id;pw;" + path], env=env,
                       check=True, timeout=600)
        total = time.perf_counter() - started
        with open(reply_path) as f:
            reply = f.read()
        parts = server.parts[:]
        if reply != "SUCCESS" or bytes.fromhex("".join(p[1] for p in parts)) != data:
            sys.exit("the upload did not arrive whole (reply %r)" % reply)
        gaps = [b[0] - a[0] for a, b in zip(parts, parts[1:])]

        curl_times = []
        body_path = os.path.join(root, "part.txt")
        for number, (_, digits) in enumerate(parts, 1):
            with open(body_path, "w") as f:
                f.write("cloudid=id&time=T1&part=%d&data=%s&pswd=pw" % (number, digits))
            t = time.perf_counter()
            subprocess.run(["curl", "-s", "-o", "/dev/null", "-H", "Expect:", "-H",
                            "Content-Type: application/x-www-form-urlencoded", "--data-binary", "@" + body_path,
                            base + "/vamblet_cloud/cloudsharing.php?cmd=uploadpart"], check=True, timeout=60)
            curl_times.append(time.perf_counter() - t)
    finally:
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)

    runtime_part = statistics.median(gaps)
    curl_part = statistics.median(curl_times)
    above = runtime_part - FLOOR_SECONDS
    print("file: %d bytes in %d parts; whole CLOUDUPLOAD %.2f s" % (FILE_BYTES, len(parts), total))
    print("runtime per part (median of %d): %.1f ms, %.1f ms above the one-second floor"
          % (len(gaps), runtime_part * 1000, above * 1000))
    print("curl per part (median of %d): %.1f ms" % (len(curl_times), curl_part * 1000))
    print("ratio above-floor / curl: %.2f (target <= 1.2)" % (above / curl_part))


if __name__ == "__main__":
    main()
