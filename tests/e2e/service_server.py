"""A stand-in for the vendor's web service and cloud host on 127.0.0.1, for the runtime's
service tests. It records every request (method, path, raw body, content type) and answers
as the real services do, with switches for the failures the tests need (a redirect of
every request to another server among them)."""
import hashlib
import hmac
import http.server
import threading
import time
import urllib.parse

CLOUD_PATH = "/vamblet_cloud/cloudsharing.php"


def form_encode(value):
    """A value as application/x-www-form-urlencoded writes it (UTF-8; "*-._" and letters
    and digits kept; a blank as "+")."""
    out = []
    for b in value.encode("utf-8"):
        c = chr(b)
        if c.isascii() and (c.isalnum() or c in "*-._"):
            out.append(c)
        elif c == " ":
            out.append("+")
        else:
            out.append("%%%02X" % b)
    return "".join(out)


def form(*pairs):
    """The exact body the runtime sends for these (name, value) pairs."""
    return "&".join("%s=%s" % (name, form_encode(value)) for name, value in pairs)


def check_code(secret, key, seconds_text):
    """The time service's check code: the first three characters of the upper-case hex
    HMAC-SHA-256 of "<key>:<last three characters of the seconds text>"."""
    message = "%s:%s" % (key, seconds_text[-3:])
    return hmac.new(secret.encode(), message.encode(), hashlib.sha256).hexdigest().upper()[:3]


class Recorded:
    def __init__(self, method, path, body, content_type):
        self.method, self.path, self.body, self.content_type = method, path, body, content_type

    @property
    def command(self):
        query = urllib.parse.urlparse(self.path).query
        return urllib.parse.parse_qs(query).get("cmd", [None])[0]

    @property
    def fields(self):
        return urllib.parse.parse_qsl(self.body.decode("ascii"), keep_blank_values=True)


class ServiceState:
    """What the stand-in services answer; the tests change it between requests."""

    def __init__(self, secret):
        self.secret = secret
        self.lock = threading.Lock()
        self.requests = []
        self.public_ip = (200, "203.0.113.7")
        self.time_seconds = "1700000000"
        self.time_mode = "good"  # good, lower, badcode, error, empty, hang
        self.email_reply = "SUCCESS"
        self.password = "pw"
        self.index = "WRITE~10~5~|a.pdf|b.txt"
        self.files = {}  # name -> bytes
        self.download_reply = None  # a fixed reply instead of the stored file
        self.lower_hex = False
        self.uploads = {}  # time token -> {part number: hex text}
        self.part_replies = {}  # part number -> reply other than SUCCESS
        self.token_count = 0
        self.hang_seconds = 0
        self.hangs_finished = 0
        self.cloud_replies = {}  # command -> a fixed reply
        self.redirect = None  # (status, base): every request is sent on to base + its path

    def take(self):
        with self.lock:
            taken, self.requests = self.requests, []
        return taken


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    @property
    def state(self):
        return self.server.state

    def answer(self, status, body):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the runtime stopped waiting (a timeout test)

    def record(self, body):
        with self.state.lock:
            self.state.requests.append(Recorded(self.command, self.path, body, self.headers.get("Content-Type")))

    def do_GET(self):
        self.record(b"")
        self.route({})

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.record(body)
        self.route(dict(urllib.parse.parse_qsl(body.decode("ascii"), keep_blank_values=True)))

    def route(self, fields):
        s = self.state
        if s.redirect:
            status, base = s.redirect
            self.send_response(status)
            self.send_header("Location", base + self.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if s.hang_seconds:
            time.sleep(s.hang_seconds)
            with s.lock:
                s.hangs_finished += 1
        url = urllib.parse.urlparse(self.path)
        if url.path == "/publicip.php":
            self.answer(*s.public_ip)
        elif url.path == "/gettime.php":
            self.time(urllib.parse.parse_qs(url.query).get("key", [""])[0])
        elif url.path == "/email_read.php":
            self.answer(200, s.email_reply)
        elif url.path == CLOUD_PATH:
            self.answer(200, self.cloud(urllib.parse.parse_qs(url.query).get("cmd", [""])[0], fields))
        else:
            self.answer(404, "no such page")

    def time(self, key):
        s = self.state
        code = check_code(s.secret, key, s.time_seconds)
        reply = {"good": code + s.time_seconds, "lower": code.lower() + s.time_seconds,
                 "badcode": ("000" if code != "000" else "111") + s.time_seconds,
                 "error": "<html>error</html>", "empty": ""}[s.time_mode]
        self.answer(200, reply)

    def cloud(self, command, f):
        s = self.state
        # The password travels with every command but "uploadstart"; the service checks it.
        if command != "uploadstart" and f.get("pswd") != s.password:
            return "ERROR-PASSWORD"
        if command in s.cloud_replies:
            return s.cloud_replies[command]
        if command == "index":
            return s.index
        if command == "download":
            if s.download_reply is not None:
                return s.download_reply
            if f["name"] not in s.files:
                return "NOTFOUND"
            digits = s.files[f["name"]].hex()
            return "SUCCESS-" + (digits if s.lower_hex else digits.upper())
        if command == "upload":
            s.files[f["name"]] = bytes.fromhex(f["data"])
            return "SUCCESS-UPLOADED"
        if command == "uploadstart":
            s.token_count += 1
            token = "T%d" % s.token_count
            s.uploads[token] = {}
            return "SUCCESS-" + token
        if command == "uploadpart":
            number = int(f["part"])
            s.uploads[f["time"]][number] = f["data"]
            return s.part_replies.get(number, "SUCCESS")
        if command == "uploaddone":
            parts = s.uploads[f["time"]]
            s.files[f["name"]] = bytes.fromhex("".join(parts[i] for i in range(1, int(f["parts"]) + 1)))
            return "success"
        if command == "delete":
            return "DELETED " + f["name"] if s.files.pop(f["name"], None) is not None else "NOSUCHFILE"
        return "ERROR-COMMAND"


class ServiceServer:
    def __init__(self, secret="TestSecret"):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.httpd.state = ServiceState(secret)
        self.base = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    @property
    def state(self):
        return self.httpd.state

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
