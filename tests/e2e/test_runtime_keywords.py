"""TernvaleRT's channel keywords through the staged runtime: every keyword's reply and
field-count rule on the command line, RUN and SHOWURL with a stand-in desktop opener,
HTTPGET and HTTPPOST against a local server, the control window's show, title and hide
keywords through the shared control file, and cipher round trips in both forms."""
import http.server
import os
import platform
import stat
import subprocess
import tempfile
import threading
import time

from suite_e2e import PATIENCE, check, copy_stage, fail, stop, wait_exit, wait_until, xdotool

INVALID = "InvalidParameterCount"

# The cipher's built-in tables (the runtime's defaults; "TernvaleRT.conf" may override them).
PLAIN_CODES = [9, 10, 13] + [c for c in range(32, 127) if c != ord("|")]
CUT_TABLE = [5, 11, 3, 8, 2, 13, 7]


# ---------------------------------------------------------------- the runtime's folder

class Runtime:
    """A fresh copy of the staged runtime, with its shared data folder in a temporary folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="e2e-rt-")
        self.exe = copy_stage("TernvaleRT", self.root)
        self.folder = os.path.dirname(self.exe)
        self.ticket = os.path.join(self.root, "ticket")
        os.mkdir(self.ticket)
        self.write("SharedTicketPath.data", self.ticket)
        self.bin = os.path.join(self.root, "bin")
        os.mkdir(self.bin)
        self.opened = os.path.join(self.root, "opened.txt")
        # A stand-in for the desktop's opener: it records what it was asked to open.
        self.script("xdg-open", '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened)
        self.count = 0

    def write(self, name, text, mode=None):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8") if isinstance(text, str) else text)
        if mode is not None:
            os.chmod(path, mode)
        return path

    def script(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(body)
        os.chmod(path, 0o755)
        return path

    def env(self, path=None):
        e = dict(os.environ)
        e["PATH"] = path if path is not None else self.bin + ":" + e.get("PATH", "/usr/bin:/bin")
        return e

    def ask(self, request, path=None, timeout=PATIENCE):
        """The reply to one command-line request (None when no reply file was written)."""
        self.count += 1
        reply = os.path.join(self.root, "reply%d.txt" % self.count)
        proc = subprocess.run([self.exe, reply, request], env=self.env(path), timeout=timeout,
                              capture_output=True)
        self.stderr = proc.stderr.decode("utf-8", "replace")
        if proc.returncode != 0:
            fail("the runtime ended with %r for %r: %s" % (proc.returncode, request, proc.stderr[-500:]))
        if not os.path.exists(reply):
            return None
        with open(reply, "rb") as f:
            return f.read().decode("utf-8")

    def opened_lines(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().splitlines()


def expect(rt, request, reply, what=None):
    got = rt.ask(request)
    check(got == reply, "%s -> %r (got %r)" % (what or repr(request), reply, got))


def with_fields(keyword, count):
    return keyword + ";" * (count - 1)


# ---------------------------------------------------------------- keyword replies

def check_plain_keywords(rt):
    expect(rt, "ECHO;hello world", "hello world")
    expect(rt, "  echo;Mixed Case  ", "Mixed Case", "trimmed lower-case ECHO")
    expect(rt, "debug;ECHO;after prefix", "after prefix")
    expect(rt, "DEBUG; ECHO;x", INVALID, "a blank after the prefix")
    expect(rt, "ECHO;a#b#", "a$b$", "every # on the command line becomes $")
    expect(rt, "ECHO;", "", "ECHO with an empty second field")
    expect(rt, "ECHO; x", " x", "the second field keeps its blank")
    expect(rt, "RUNTIMEBUILD;x", "20231224")
    expect(rt, "SHAREDTICKETFOLDER", rt.ticket, "SHAREDTICKETFOLDER answers the folder in use")
    expect(rt, "SHAREDTICKETFOLDERPATH", "/var/ticket")
    for keyword in ("SHAREDTICKETPATHCLEAR", "SHAREDTICKETPATHSET", "SHAREDTICKETPATHGET"):
        expect(rt, keyword + ";x", "NOLINUXSUPPORT")
    expect(rt, "OS", "Linux")
    expect(rt, "PROCESSOR", "Intel64" if platform.machine() == "x86_64" else "Intel32")
    for keyword in ("RUNUNTILQUIT", "QUIT", "WINDOWHIDE", "WINDOWSHOW", "WINDOWSHOWTITLE",
                    "WINDOWSHOWTITLEUTF16HEX"):
        expect(rt, keyword, "Done")
        expect(rt, keyword + ";41004200;extra", "Done", keyword + " with extra fields")
    # The answer comes only once the runtime has ended: it still quits after a command-line RUNUNTILQUIT.
    expect(rt, "RUNUNTILQUIT", "Done", "RUNUNTILQUIT on the command line")


def check_service_keywords(rt):
    """FEEDBACK with the action "None" answers "SUCCESS" and shows nothing (the form is
    driven in test_runtime_feedback.py). The settings fields answer the empty text while no
    document path is known. (The network services are checked against stand-in services in
    test_runtime_services.py.)"""
    expect(rt, "FEEDBACK;t;None;http://127.0.0.1:9/;a@b.c;f;sn", "SUCCESS")
    for request in ("SETTINGSFIELDS", "SETTINGSFIELDS;a;b"):
        expect(rt, request, "")


FIELD_COUNTS = {
    "ECHO": {2}, "RUN": {2}, "PROCESSOR": {1}, "OS": {1}, "SHOWURL": {2}, "HTTPGET": {3},
    "HTTPPOST": {4}, "PUBLICIP": {1, 2}, "INTERNETTIMEGMT": {1, 2}, "INTERNETTIMELOCAL": {1, 2},
    "EMAILREAD": {9}, "FEEDBACK": {7}, "CLOUDSHARING": {3}, "CLOUDDOWNLOAD": {4},
    "CLOUDUPLOAD": {4}, "CLOUDDELETE": {4},
}


def check_field_counts(rt):
    for keyword, accepted in FIELD_COUNTS.items():
        wrong = [n for n in range(1, 11) if n not in accepted]
        replies = {n: rt.ask(with_fields(keyword, n)) for n in (min(wrong), max(wrong), *[n for n in wrong
                                                                 if abs(n - min(accepted)) == 1])}
        check(all(r == INVALID for r in replies.values()),
              "%s with %s fields -> %s (got %r)" % (keyword, sorted(replies), INVALID, replies))
    expect(rt, "NOSUCHKEYWORD", INVALID)
    expect(rt, with_fields("NOSUCHKEYWORD", 10), INVALID, "an unknown keyword with ten fields")
    expect(rt, "HTTPGET;http://127.0.0.1:9/a;b;1", INVALID, "a URL holding ; splits into more fields")


# ---------------------------------------------------------------- RUN and SHOWURL

def said_once(rt, line):
    """The failure is the one thing the runtime says on standard error, once (the opener may say
    its own)."""
    said = [each for each in rt.stderr.splitlines() if each.startswith("TernvaleRT: ")]
    check(said == ["TernvaleRT: " + line], "standard error says %r once (got %r)" % (line, rt.stderr))


def check_run_and_show_url(rt):
    marker = os.path.join(rt.root, "ran.txt")
    program = rt.script("program.sh", '#!/bin/sh\necho ran > "%s"\n' % marker)
    expect(rt, "RUN;" + program, "Done", "RUN of a program")
    check(wait_until(lambda: os.path.exists(marker)), "the program ran")

    document = os.path.join(rt.root, "some document.txt")
    with open(document, "w") as f:
        f.write("text")
    expect(rt, "RUN;" + document, "Done", "RUN of a document")
    check(wait_until(lambda: document in rt.opened_lines()), "the document went to the desktop's opener")

    missing = os.path.join(rt.root, "missing.txt")
    expect(rt, "RUN;" + missing, "FAILED", "RUN of a path that does not exist")
    said_once(rt, "RUN: %s: nothing is at the path" % missing)
    empty_path = os.path.join(rt.root, "nothing-on-path")
    os.mkdir(empty_path)
    got = rt.ask("RUN;" + document, path=empty_path)
    check(got == "FAILED", "RUN answers FAILED when the launch fails (got %r)" % got)
    said_once(rt, "RUN: %s: it could not be started or opened: No such file or directory" % document)

    # An opener that finds no application says so (as xdg-open does with its exit code 3), for
    # a folder or a file without its execute bit: RUN answers FAILED and runs nothing.
    no_app = os.path.join(rt.root, "no-application")
    os.mkdir(no_app)
    with open(os.path.join(no_app, "xdg-open"), "w") as f:
        f.write('#!/bin/sh\necho "xdg-open: no method available for opening \'$1\'" >&2\nexit 3\n')
    os.chmod(os.path.join(no_app, "xdg-open"), 0o755)
    unmarked = rt.script("unmarked.sh", '#!/bin/sh\necho ran > "%s"\n' % marker)
    os.chmod(unmarked, 0o644)
    os.remove(marker)
    for target in (rt.root, unmarked):
        got = rt.ask("RUN;" + target, path=no_app + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
        check(got == "FAILED", "RUN of %s answers FAILED when nothing could open it (got %r)" % (target, got))
        said_once(rt, "RUN: %s: nothing could start or open it" % target)
    check(not os.path.exists(marker), "the file without its execute bit did not run")

    url = "http://127.0.0.1:9/page?a=1&b=2"
    expect(rt, "SHOWURL;" + url, url, "SHOWURL answers its URL")
    check(wait_until(lambda: url in rt.opened_lines()), "the URL went to the desktop's opener")


# ---------------------------------------------------------------- HTTPGET and HTTPPOST

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/slow"):
            time.sleep(4)
        if self.path.startswith("/missing"):
            self.answer(404, "not here")
            return
        if self.path.startswith("/utf8"):
            self.answer(200, "caf\u00e9 \u20ac \U0001F600")
            return
        self.answer(200, "got %s agent=%s" % (self.path, self.headers.get("User-Agent")))

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("utf-8")
        self.answer(200, "posted %s %s type=%s" % (self.path, body, self.headers.get("Content-Type")))


def serve():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d" % server.server_address[1]


def check_http(rt):
    server, base = serve()
    try:
        expect(rt, "HTTPGET;%s/page?x=1&y=2;10" % base, "got /page?x=1&y=2 agent=Ternvale")
        expect(rt, "HTTPGET;%s/missing;10" % base, "not here", "HTTPGET answers the body of a 404")
        expect(rt, "HTTPPOST;%s/form;name=a b&v=1;10" % base,
               "posted /form name=a b&v=1 type=application/x-www-form-urlencoded",
               "HTTPPOST sends the form data unchanged")
        # /slow answers after four seconds: an empty text can only come from the one-second timeout.
        expect(rt, "HTTPGET;%s/slow;1" % base, "", "HTTPGET that times out answers an empty text")
        closed = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        port = closed.server_address[1]
        closed.server_close()
        expect(rt, "HTTPGET;http://127.0.0.1:%d/;5" % port, "", "HTTPGET to a closed port")
    finally:
        server.shutdown()


def check_http_utf8_body(rt):
    """The body's bytes reach the reply file unchanged."""
    server, base = serve()
    try:
        expect(rt, "HTTPGET;%s/utf8;10" % base, "caf\u00e9 \u20ac \U0001F600", "a UTF-8 body arrives unchanged")
    finally:
        server.shutdown()


# ---------------------------------------------------------------- the control window

def control_request(rt, request, timeout=PATIENCE):
    """Writes a request into the shared control file and waits for its response."""
    path = os.path.join(rt.ticket, "Control.data")
    with open(path, "w") as f:
        f.write("REQUEST:" + request)

    def response():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        return text if text.startswith("RESPONSE:") else None
    text = wait_until(response, timeout)
    if text is None:
        fail("no response to %r in the shared control file" % request)
    os.remove(path)
    return text[len("RESPONSE:"):]


def visible_window(pid, title):
    out = xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % title).stdout.split()
    return out[0] if out else None


def check_control_window(rt):
    if not os.environ.get("DISPLAY"):
        print("skip: no display for the control window", flush=True)
        return
    # xclip stays behind to serve the selection: keep it off our output, or the test's
    # output would never end.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"", timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc = subprocess.Popen([rt.exe], env=rt.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        check(control_request(rt, "RUNUNTILQUIT") == "Done", "RUNUNTILQUIT through the control file")
        check(control_request(rt, "WINDOWSHOWTITLE;Shown Title") == "Done", "WINDOWSHOWTITLE answers Done")
        check(wait_until(lambda: visible_window(proc.pid, "Shown Title")) is not None,
              "WINDOWSHOWTITLE makes the control window visible with its title")
        check(control_request(rt, "WINDOWHIDE") == "Done", "WINDOWHIDE answers Done")
        check(wait_until(lambda: visible_window(proc.pid, "Shown Title") is None),
              "WINDOWHIDE hides the control window")
        # "Ünïcode €" in UTF-16 hexadecimal, low byte first.
        title_hex = "".join("%02X%02X" % (ord(c) & 0xFF, ord(c) >> 8) for c in "\u00dcn\u00efcode \u20ac")
        check(control_request(rt, "WINDOWSHOWTITLEUTF16HEX;" + title_hex) == "Done",
              "WINDOWSHOWTITLEUTF16HEX answers Done")
        check(wait_until(lambda: visible_window(proc.pid, "\u00dcn\u00efcode \u20ac")) is not None,
              "WINDOWSHOWTITLEUTF16HEX shows the decoded title")
        check(control_request(rt, "WINDOWHIDE") == "Done" and
              wait_until(lambda: visible_window(proc.pid, "\u00dcn\u00efcode \u20ac") is None),
              "hidden again")
        check(control_request(rt, "WINDOWSHOW") == "Done", "WINDOWSHOW answers Done")
        check(wait_until(lambda: visible_window(proc.pid, "\u00dcn\u00efcode \u20ac")) is not None,
              "WINDOWSHOW makes the control window visible")
        check(control_request(rt, "QUIT") == "Done", "QUIT through the control file")
        check(wait_exit(proc) == 0, "the runtime quits after QUIT")
    finally:
        stop(proc)


def check_debug_log_masks_secrets(rt):
    """With "Debug:Console" on the clipboard the request is logged, its secrets masked."""
    if not os.environ.get("DISPLAY"):
        print("skip: no display for the clipboard switch", flush=True)
        return
    home = os.path.join(rt.root, "home")
    os.makedirs(os.path.join(home, "Desktop"))
    log = os.path.join(home, "Desktop", "ternvalert.log")
    codes = make_codes()
    carried = key_carrying("ECHO;logged", codes)
    scrambled = carried[10:10 + int(carried[7:10])]
    requests = ["EMAILREAD;mail.example;993;user;TopSecret;imap;1;text;|", carried]
    clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-loops", "0"], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clip.stdin.write(b"Debug:Console")
    clip.stdin.close()
    # The runtime reads the clipboard within milliseconds of its start: wait until xclip serves.
    wait_until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                      timeout=5).stdout == b"Debug:Console")
    try:
        for request in requests:
            with open(os.path.join(rt.ticket, "Control.data"), "w") as f:
                f.write("REQUEST:" + request)
            env = rt.env()
            env["HOME"] = home
            env.pop("XDG_DESKTOP_DIR", None)
            subprocess.run([rt.exe], env=env, timeout=30, capture_output=True)
    finally:
        clip.kill()
        clip.wait()
    lines = open(log, encoding="utf-8").read().splitlines() if os.path.exists(log) else []
    check("REQUEST:EMAILREAD;mail.example;993;user;********;imap;1;text;|" in lines,
          "the mailbox password is masked in the request log line")
    check("REQUEST:%s********%s" % (carried[:10], carried[10 + len(scrambled):]) in lines,
          "the carried key is masked in the request log line")
    check("RESPONSE:" + encipher("logged", codes) in lines, "the reply is logged enciphered")
    text = "\n".join(lines)
    check("TopSecret" not in text and scrambled not in text, "no secret reaches the debug log")


# ---------------------------------------------------------------- the cipher

def descramble(key, cuts):
    length = len(key)
    for cut in reversed(cuts):
        c = min(cut, length)
        if c:
            key = key[length - c:][::-1] + key[:length - c]
    return key


def scramble(key, cuts):
    length = len(key)
    for cut in cuts:
        c = min(cut, length)
        if c:
            key = key[c:] + key[:c][::-1]
    return key


def make_codes():
    # Three letters a code, so no code begins another; no "#" (the command line turns it into "$").
    letters = "abcdefghijklmnopqrstuvwxyz"
    return ["%s%s%s" % (letters[i // 26 % 26], letters[i % 26], "XYZ"[i % 3]) for i in range(len(PLAIN_CODES))]


def encipher(text, codes):
    place = {chr(c): i for i, c in enumerate(PLAIN_CODES)}
    return "".join(codes[place[ch]] for ch in text if ch in place)


def decipher(text, codes):
    out = []
    while text:
        for i, code in enumerate(codes):
            if text.startswith(code):
                out.append(chr(PLAIN_CODES[i]))
                text = text[len(code):]
                break
        else:
            break
    return "".join(out)


def key_carrying(request, codes, cuts=CUT_TABLE, marker="Encrypt"):
    key = scramble("|".join(codes), cuts)
    assert descramble(key, cuts) == "|".join(codes)
    return "%s%03d%s%s" % (marker, len(key), key, encipher(request, codes))


def check_cipher():
    codes = make_codes()
    rt = Runtime()
    reply = rt.ask(key_carrying("ECHO;Secret reply 42", codes))
    check(reply == encipher("Secret reply 42", codes), "a key-carrying request gets an enciphered reply")
    check(decipher(reply, codes) == "Secret reply 42", "the enciphered reply deciphers to the echo")
    reply = rt.ask(key_carrying("echo;lower marker", codes, marker="eNcRyPt"))
    check(decipher(reply, codes) == "lower marker", "the marker is recognised in any letter case")
    reply = rt.ask(key_carrying("ECHO", codes))
    check(decipher(reply, codes) == INVALID, "a field-count error is enciphered too")
    check(rt.ask("ECHO;Encrypt005abcde") == "Encrypt005abcde", "a marker further in is plain text")

    # The key file: every request is enciphered under its key, replies too.
    rt.write("Encryption.data", scramble("|".join(codes), CUT_TABLE), mode=0o444)
    reply = rt.ask(encipher("ECHO;through the key file", codes))
    check(decipher(reply, codes) == "through the key file", "a request enciphered under the key file's key")
    reply = rt.ask("ECHO;sent plain")
    check(reply == encipher(INVALID, codes), "with the key file a plain request deciphers to nothing")
    other = ["k%02d" % i for i in range(len(PLAIN_CODES))]
    reply = rt.ask(key_carrying("ECHO;own key wins", other))
    check(decipher(reply, other) == "own key wins", "a key-carrying request uses its own key over the key file")

    # The cut table is a setting: a key scrambled with another table works once it is set.
    rt2 = Runtime()
    rt2.write("TernvaleRT.conf", "# cipher tables\nCipherCutTable = 4,1,9\n")
    reply = rt2.ask(key_carrying("ECHO;custom table", codes, cuts=[4, 1, 9]))
    check(decipher(reply, codes) == "custom table", "the cut table comes from TernvaleRT.conf")
    rt3 = Runtime()
    rt3.write("TernvaleRT.conf", "CipherPlainCodes = 65-90,59\n")
    upper = [chr(c) for c in range(65, 91)] + [";"]
    small = ["%02d" % i for i in range(len(upper))]
    key = scramble("|".join(small), CUT_TABLE)
    request = "Encrypt%03d%s%s" % (len(key), key, "".join(small[upper.index(ch)] for ch in "ECHO;ABC"))
    reply = rt3.ask(request)
    check(reply == "".join(small[upper.index(ch)] for ch in "ABC"), "the plain code list comes from TernvaleRT.conf")


if __name__ == "__main__":
    runtime = Runtime()
    check_plain_keywords(runtime)
    check_service_keywords(runtime)
    check_field_counts(runtime)
    check_run_and_show_url(runtime)
    check_http(runtime)
    check_control_window(Runtime())
    check_debug_log_masks_secrets(Runtime())
    check_cipher()
    check_http_utf8_body(runtime)
    print("all runtime keyword checks passed", flush=True)
