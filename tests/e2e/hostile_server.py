"""A hostile stand-in for the runtime's service hosts on 127.0.0.1. The first folder of a
request's path names the attack and the second the cloud command it hits ("all": every
request); the rest is the path the runtime asked for. So one server can be every host of
several runtimes at once, their settings naming the attack:

  /endless/...    200, no length, a body that never ends
  /huge/...       200 with a length of 200 MB, and as much of it as the reader takes
  /drip/...       200 with a short length, then one byte every 0.3 s
  /slowhead/...   the status line and headers one byte a second
  /full/...       a whole body of FULL_BYTES bytes (the most a channel reply may carry, less a
                  little)
  /slow/...       the page "the slow page" after two seconds
  /good/...       the cloud's ordinary answers (see CLOUD_ANSWERS)
  /landed/...     as /good/, and the page "the target page" where no cloud command is asked
  /<status>-<body>/...   a redirect (301, 302, 303, 307 or 308) to the same path under
                  /landed/ on this server, with a body: "html" (a short page), "huge" (20 MB
                  without a length), "drip" (16 bytes, one every 0.5 s), "long" (70,000
                  bytes with their length), "sized" (20 MB with its length) or "claimed" (a
                  length of 999,999,999 and a short page)

Cloud commands other than the one under attack get their ordinary answer, so that each
cloud keyword reaches the request it is tested on. The server never writes more than the
reader takes: a runtime that stops reading ends the attack."""
import http.server
import socketserver
import ssl
import threading
import time
import urllib.parse

HUGE_BYTES = 200 * 1000 * 1000
FULL_BYTES = 16 * 1024 * 1024 - 64
CHUNK = 64 * 1024
REDIRECTS = ("301", "302", "303", "307", "308")
REDIRECT_BODIES = ("html", "huge", "drip", "long", "sized", "claimed")
REDIRECT_LONG_BYTES = 70000
CLAIMED_BYTES = 999999999
REDIRECT_PAGE = b"<html><body><p>This page has moved.</p></body></html>\n"
REDIRECT_HUGE_BYTES = 20 * 1000 * 1000
CLOUD_ANSWERS = {"index": b"WRITE~10~5~|a.pdf", "upload": b"SUCCESS-UPLOADED", "delete": b"DELETED",
                 "download": b"SUCCESS-414243"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.route()

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.route()

    def route(self):
        url = urllib.parse.urlparse(self.path)
        parts = url.path.split("/", 3) + ["", "", ""]
        attack, target = parts[1], parts[2]
        command = urllib.parse.parse_qs(url.query).get("cmd", [""])[0]
        if attack == "landed" and not command:
            return self.whole(b"the target page")
        if attack in ("good", "landed") or command and target not in ("all", command):
            return self.whole(CLOUD_ANSWERS.get(command, b"ERROR"))
        if attack[:3] in REDIRECTS and attack[4:] in REDIRECT_BODIES:
            return self.redirect(int(attack[:3]), attack[4:])
        fill = b"41" if command == "download" else b"A"
        start = b"SUCCESS-" if command == "download" else b""
        try:
            if attack == "endless":
                self.head(None)
                self.stream(start, fill, None)
            elif attack == "huge":
                self.head(HUGE_BYTES)
                self.stream(start, fill, HUGE_BYTES)
            elif attack == "drip":
                self.head(1000)
                for _ in range(1000):
                    self.wfile.write(b"A")
                    self.wfile.flush()
                    time.sleep(0.3)
            elif attack == "slowhead":
                for byte in b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Slow: " + b"s" * 1000:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(1.0)
            elif attack == "full":
                self.whole(b"SUCCESS" + b"M" * (FULL_BYTES - 7) if "email" in url.path
                           else (b"READ~9~9~|" + b"x" * (FULL_BYTES - 10)) if command else b"P" * FULL_BYTES)
            elif attack == "slow":
                time.sleep(2.0)
                self.whole(b"the slow page")
            else:
                self.whole(b"no such attack", 404)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the runtime stopped reading: the attack is over

    def redirect(self, status, body):
        """The redirect to /landed/, its body sent as long as the reader takes it."""
        self.send_response(status)
        self.send_header("Location", "/landed/" + self.path.split("/", 2)[2])
        self.send_header("Content-Type", "text/html")
        length = {"html": len(REDIRECT_PAGE), "huge": None, "drip": 16, "long": REDIRECT_LONG_BYTES,
                  "sized": REDIRECT_HUGE_BYTES, "claimed": CLAIMED_BYTES}[body]
        self.send_header("Connection", "close") if length is None else self.send_header("Content-Length", str(length))
        self.end_headers()
        try:
            if body in ("html", "claimed"):
                self.wfile.write(REDIRECT_PAGE)
            elif body in ("huge", "sized", "long"):
                self.stream(b"", b"R", length or REDIRECT_HUGE_BYTES)
            else:
                for _ in range(16):
                    self.wfile.write(b"R")
                    self.wfile.flush()
                    time.sleep(0.5)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the reader left: it follows without the body

    def head(self, length):
        self.send_response(200)
        if length is None:
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()

    def stream(self, start, fill, length):
        sent = len(start)
        self.wfile.write(start)
        block = fill * (CHUNK // len(fill))
        while length is None or sent < length:
            piece = block if length is None else block[:length - sent]
            self.wfile.write(piece)
            sent += len(piece)

    def whole(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class HostileServer:
    def __init__(self):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.base = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def host(self, attack, command="all"):
        """A service host whose requests get the attack (a cloud host: only the command)."""
        return "%s/%s/%s" % (self.base, attack, command)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class RawRedirectServer:
    """Answers every request, on a raw socket, with the given status line as it stands (two
    blanks, a tab: what a lenient HTTP library still reads as a redirect) and a Location that
    sends the request on to target_base with its own path."""

    def __init__(self, status_line, target_base):
        line = status_line.encode()
        target = target_base.encode()

        class Answer(socketserver.StreamRequestHandler):
            def handle(self):
                head = b""
                while b"\r\n\r\n" not in head:
                    more = self.request.recv(4096)
                    if not more:
                        return
                    head += more
                path = head.split(b" ", 2)[1]
                length = 0
                for header in head.split(b"\r\n"):
                    if header.lower().startswith(b"content-length:"):
                        length = int(header.split(b":", 1)[1])
                left = length - len(head.split(b"\r\n\r\n", 1)[1])
                while left > 0:
                    left -= len(self.request.recv(min(left, 65536)) or b"x" * left)
                self.wfile.write(line + b"\r\nLocation: " + target + path +
                                 b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")

        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Answer)
        self.server.daemon_threads = True
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class HopServer:
    """Sends each request on: /to?<address> answers a 302 to the address; any other path the
    page "the target page". Over TLS when given a certificate and its key; `paths` records
    what it was asked."""

    def __init__(self, tls=None):
        paths = self.paths = []

        class Hop(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                paths.append(self.path)
                if self.path.startswith("/to?"):
                    self.send_response(302)
                    self.send_header("Location", self.path[4:])
                    body = b""
                else:
                    self.send_response(200)
                    body = b"the target page"
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Hop)
        self.httpd.daemon_threads = True
        if tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls)
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.base = "%s://127.0.0.1:%d" % ("https" if tls else "http", self.httpd.server_address[1])
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
