#!/usr/bin/env python3
"""CLOUDUPLOAD of a 20 MB file through the staged TernvaleRT to a cloud stand-in on
127.0.0.1, against curl posting the same requests (the index, "uploadstart", the same
hexadecimal parts and "uploaddone") to the same server in one process.

The runtime's figure is the wall time of the whole command-line request (start, file read,
hexadecimal form, every request, reply file written, exit); curl's is the wall time of one
curl process sending the same bodies one after another. The two take turns, ROUNDS times;
the figures are medians with their ranges, and the ratio is runtime / curl (target <= 2.0).

Runs without a display (the runtime needs none for this request)."""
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

from staged_runtime import copy_runtime

FILE_BYTES = 20 * 1000 * 1000
ROUNDS = 5


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.reply("SUCCESS-T1" if "cmd=uploadstart" in self.path else "ERROR")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        command = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query).get("cmd", [""])[0]
        if command == "uploadpart" and self.server.keep:
            self.server.parts.append(urllib.parse.parse_qs(body.decode("ascii"))["data"][0])
        self.reply({"index": "WRITE~10~100~", "uploadpart": "SUCCESS", "uploaddone": "SUCCESS"}.get(command, "?"))

    def reply(self, text):
        data = text.encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def summary(values):
    return "%.2f s (%.2f-%.2f)" % (statistics.median(values), min(values), max(values))


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.parts, server.keep = [], True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    url = base + "/vamblet_cloud/cloudsharing.php?cmd="

    root = tempfile.mkdtemp(prefix="bench-cloud-")
    try:
        exe, env = copy_runtime(root, base)
        data = os.urandom(FILE_BYTES)
        path = os.path.join(root, "upload.zip")
        with open(path, "wb") as f:
            f.write(data)
        reply_path = os.path.join(root, "reply.txt")

        def runtime_upload():
            started = time.perf_counter()
            subprocess.run([exe, reply_path, "CLOUDUPLOAD;id;pw;" + path], env=env,
                           check=True, timeout=600)
            return time.perf_counter() - started

        # One run to check the upload and to learn the parts curl will send.
        runtime_upload()
        with open(reply_path) as f:
            if f.read() != "SUCCESS" or bytes.fromhex("".join(server.parts)) != data:
                sys.exit("the upload did not arrive whole")
        server.keep = False
        bodies = ["cloudid=id&pswd=pw"] + ["cloudid=id&time=T1&part=%d&data=%s&pswd=pw" % (i + 1, p)
                                           for i, p in enumerate(server.parts)]
        bodies.append("cloudid=id&time=T1&parts=%d&name=upload.zip&pswd=pw" % len(server.parts))
        commands = ["index"] + ["uploadpart"] * len(server.parts) + ["uploaddone"]
        args = ["curl", "-s", "-o", "/dev/null", url + "uploadstart"]
        for number, (command, body) in enumerate(zip(commands, bodies)):
            body_path = os.path.join(root, "body%d.txt" % number)
            with open(body_path, "w") as f:
                f.write(body)
            args += ["--next", "-s", "-o", "/dev/null", "-H", "Expect:", "-H",
                     "Content-Type: application/x-www-form-urlencoded", "--data-binary", "@" + body_path,
                     url + command]

        def curl_upload():
            started = time.perf_counter()
            subprocess.run(args, check=True, timeout=600)
            return time.perf_counter() - started

        runtimes, curls, ratios = [], [], []
        for _ in range(ROUNDS):
            r, c = runtime_upload(), curl_upload()
            runtimes.append(r)
            curls.append(c)
            ratios.append(r / c)
    finally:
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)

    print("file: %d bytes in %d parts; %d rounds taken in turns" % (FILE_BYTES, len(bodies) - 2, ROUNDS))
    print("runtime CLOUDUPLOAD: %s" % summary(runtimes))
    print("curl, same requests: %s" % summary(curls))
    print("ratio runtime / curl: median %.2f (%.2f-%.2f), target <= 2.0"
          % (statistics.median(ratios), min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
