"""A reply TernvaleRT writes into the local control file is never carried as a new request: a reply
that begins with the file's request envelope ("REQUESTFILE:", in any case) is not written there,
the request is answered "FAILED" and the reason is said. A web page streamed into the file (its
envelope split over two writes of the server's) and a reply made whole (ECHO) are refused alike;
a page that holds the envelope further in is written as it came."""
import http.server
import threading

from runtime_e2e import Runtime, check, read, wait_for, write

INJECTED = b"REQUESTFILE:ECHO;injected"
REASON = "the reply begins as a request and is not written into the local control file"
PAGES = {
    "/page": [INJECTED],
    "/split": [b"request", b"file:ECHO;injected"],
    "/inside": [b"<p>" + INJECTED],
}


def serve():
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            pieces = PAGES[self.path]
            self.send_response(200)
            self.send_header("Content-Length", str(sum(len(p) for p in pieces)))
            self.end_headers()
            for piece in pieces:
                self.wfile.write(piece)
                self.wfile.flush()

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def main():
    httpd = serve()
    base = "http://127.0.0.1:%d" % httpd.server_address[1]
    cases = [
        ("a page that begins as a request", "HTTPGET;%s/page;10" % base, "FAILED"),
        ("a page whose envelope comes in two pieces, in lower case", "HTTPGET;%s/split;10" % base, "FAILED"),
        ("an echo that begins as a request", "ECHO;requestFile:ECHO", "FAILED"),
        ("a page with the envelope further in", "HTTPGET;%s/inside;10" % base, "<p>" + INJECTED.decode()),
    ]
    rt = Runtime(display=False)
    try:
        rt.start_keeping_running()
        local = rt.path("ternvalecontrol.txt")
        for name, request, wanted in cases:
            write(local, "REQUESTFILE:" + request)
            check(wait_for(lambda: read(local) == wanted), "%s: the local control file holds %r (%r)" % (name, wanted, read(local)))
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "the runtime ends well")
        refused = sum(1 for _, _, wanted in cases if wanted == "FAILED")
        check(rt.stderr.count(REASON) == refused, "each refusal is said (%r)" % rt.stderr)
    finally:
        rt.cleanup()
        httpd.shutdown()


if __name__ == "__main__":
    main()
