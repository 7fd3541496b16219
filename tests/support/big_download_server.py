"""A cloud host on 127.0.0.1 whose download is large: "SUCCESS-" and then the given
hexadecimal digits over and over, 2 * file_bytes of them, written in pieces so that the server
never holds the whole body. Any other cloud command answers a listing of one file, big.bin.
Used by the end-to-end tests and the benchmarks alike."""
import http.server
import threading


def big_download_server(file_bytes, digits, listing=b"READ~10~5~|big.bin"):
    """Starts the server; returns it and its base URL."""
    block = digits * max(1, 131072 // len(digits))

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if "cmd=download" not in self.path:
                self.send_response(200)
                self.send_header("Content-Length", str(len(listing)))
                self.end_headers()
                self.wfile.write(listing)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(8 + 2 * file_bytes))
            self.end_headers()
            try:
                self.wfile.write(b"SUCCESS-")
                left = 2 * file_bytes
                while left:
                    piece = block[:left]
                    self.wfile.write(piece)
                    left -= len(piece)
            except (BrokenPipeError, ConnectionResetError):
                pass

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, "http://127.0.0.1:%d" % httpd.server_address[1]
