"""TernvaleRT's network services through the staged runtime, against stand-in services on
127.0.0.1 named in "TernvaleRT.conf": public IP, internet time (under several time zones),
mailbox reading and cloud sharing, with their exact replies and request bodies, timeouts,
refused connections, parted uploads decoded back byte for byte, downloads written safely,
bad input, redirects that would take a password elsewhere, failures and bad settings said on
standard error, and the debug log kept free of secrets with one line per entry."""
import datetime
import os
import socket
import stat
import urllib.parse

from runtime_e2e import Runtime, check, clip_set_text, clip_text, fail, read, wait_for
from hostile_server import RawRedirectServer
from service_server import ServiceServer, check_code, form

SECRET = "TestSecret"
TEXT_TYPE = "application/x-www-form-urlencoded"
# Field values that must survive the form encoding (no ";": it splits request fields, and no
# "#": the command line turns it into "$").
AWKWARD = "a b\"c'&d=e%f+g\u00e9\u20ac"


class ServiceRuntime(Runtime):
    """A fresh staged runtime whose service hosts are the stand-in server."""

    def __init__(self, server):
        super().__init__(isolated=True, display=bool(os.environ.get("DISPLAY")))
        self.count = 0
        self.configure(server.base, server.base)

    def configure(self, web, cloud, secret=SECRET, extra=""):
        with open(self.path("TernvaleRT.conf"), "w") as f:
            f.write("# stand-in services\nWebServiceHost = %s\nCloudServiceHost = %s/\nTimeServiceSecret = %s\n%s"
                    % (web, cloud, secret, extra))

    def ask(self, request, env=None, timeout=120):
        """The reply to one command-line request. The request goes as words, none of them
        quoted, so that the runtime takes the rest of its command line as it stands (a quoted
        request would end at its first double quote)."""
        self.count += 1
        reply = os.path.join(self.root, "reply%d.txt" % self.count)
        code = self.run([reply, *request.split(" ")], timeout=timeout, env=env)
        if code != 0:
            fail("the runtime ended with %r for %r: %s" % (code, request[:200], self.stderr[-500:]))
        data = read(reply, "rb")
        if data is None:
            fail("no reply file for %r" % request[:200])
        return data.decode("utf-8")


def expect(rt, request, wanted, what=None, env=None):
    got = rt.ask(request, env=env)
    check(got == wanted, "%s -> %r (got %r)" % (what or request, wanted, got))


def expect_bodies(server, wanted, what):
    """The requests since the last look: (method, command or path, exact body) in order."""
    got = [(r.method, r.command or r.path.split("?")[0], r.body.decode("ascii")) for r in server.state.take()]
    check(got == wanted, "%s sends %r (got %r)" % (what, wanted, [(m, c, b[:120]) for m, c, b in got]))


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# ---------------------------------------------------------------- public IP and time

def check_public_ip(rt, server):
    s = server.state
    expect(rt, "PUBLICIP", "203.0.113.7")
    got = s.take()
    check([(r.method, r.path) for r in got] == [("GET", "/publicip.php")], "PUBLICIP is a GET of /publicip.php")
    s.public_ip = (200, " 2001:db8::1\n")
    expect(rt, "PUBLICIP;5", " 2001:db8::1\n", "a 2xx body comes back unchanged")
    s.public_ip = (500, "Internal error page")
    expect(rt, "PUBLICIP", "FAILED", "a non-2xx status answers FAILED, not the error page")
    s.public_ip = (200, "")
    expect(rt, "PUBLICIP", "FAILED", "an empty body answers FAILED")
    s.public_ip = (200, "203.0.113.7")
    s.take()


def sql_time(unix_seconds, offset_minutes=0):
    moment = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=unix_seconds, minutes=offset_minutes)
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def check_internet_time(rt, server):
    s = server.state
    expect(rt, "INTERNETTIMEGMT", sql_time(1700000000))
    keys = [r.path for r in s.take()]
    check(len(keys) == 1 and keys[0].startswith("/gettime.php?key=") and len(keys[0]) == len("/gettime.php?key=")
          + 3 and keys[0][-3:].isdigit() and 100 <= int(keys[0][-3:]) <= 999, "the key is three digits (%r)" % keys)
    sent = set()
    for _ in range(4):
        rt.ask("INTERNETTIMEGMT;3")
        sent.update(r.path for r in s.take())
    check(len(sent) > 1, "successive queries send different keys (%r)" % sorted(sent))

    s.time_mode = "lower"
    expect(rt, "INTERNETTIMEGMT", sql_time(1700000000), "the check code is compared without regard to case")
    s.time_seconds = "0"
    s.time_mode = "good"
    expect(rt, "INTERNETTIMEGMT", "1970-01-01 00:00:00", "seconds 0 give the 1970 epoch")
    s.time_seconds = "1700000000"

    # The local time moves by the zone's offset now in force; these zones keep no summer time.
    for tz, minutes in (("UTC", 0), ("IST-5:30", 330), ("PST8", -480), ("NPT-5:45", 345)):
        env = {"TZ": tz}
        expect(rt, "INTERNETTIMELOCAL", sql_time(1700000000, minutes), "INTERNETTIMELOCAL under TZ=%s" % tz, env)
        expect(rt, "INTERNETTIMEGMT", sql_time(1700000000), "INTERNETTIMEGMT under TZ=%s" % tz, env)

    for mode in ("badcode", "error", "empty"):
        s.time_mode = mode
        expect(rt, "INTERNETTIMEGMT", "FAILED", "a time reply of kind %s answers FAILED" % mode)
        expect(rt, "INTERNETTIMELOCAL", "FAILED", "the local time too, for a reply of kind %s" % mode)
    s.time_mode = "good"
    # A correctly signed reply is read as the number its seconds text begins with.
    for seconds, wanted in (("9" * 400, "FAILED"), ("-99999999999999", "FAILED"), ("", "1970-01-01 00:00:00"),
                            ("x12", "1970-01-01 00:00:00"), ("86400.9\n", "1970-01-02 00:00:00")):
        s.time_seconds = seconds
        expect(rt, "INTERNETTIMEGMT", wanted, "a seconds text %r" % seconds[:16])
    s.time_seconds = "1700000000"
    check_other_secret(rt, server)
    s.take()


def check_other_secret(rt, server):
    """A reply signed with another secret answers FAILED. The check code is three hex digits,
    so a few of the 900 keys give the same code under both secrets; for those the reply is
    rightly taken, and the test asks again until a key whose codes differ was sent."""
    s = server.state
    s.take()
    rt.configure(server.base, server.base, secret="OtherSecret")
    for _ in range(50):
        got = rt.ask("INTERNETTIMEGMT")
        keys = [urllib.parse.parse_qs(urllib.parse.urlparse(r.path).query).get("key", [""])[0] for r in s.take()]
        check(len(keys) == 1, "one time query per request (%r)" % keys)
        seconds = s.time_seconds
        if check_code("OtherSecret", keys[0], seconds) != check_code(s.secret, keys[0], seconds):
            check(got == "FAILED", "a reply keyed with another secret answers FAILED (key %s, got %r)"
                  % (keys[0], got))
            break
    else:
        fail("every key sent gave the same check code under both secrets")
    rt.configure(server.base, server.base)


def check_check_code_shape():
    """The derivation docs/services.md gives, on a worked example."""
    check(check_code("Brackwell", "123", "1700000000") ==
          __import__("hmac").new(b"Brackwell", b"123:000", "sha256").hexdigest().upper()[:3],
          "the check code keys HMAC-SHA-256 with the secret over key:last three digits")


# ---------------------------------------------------------------- mailbox

def check_email_read(rt, server):
    s = server.state
    request = "EMAILREAD;mail.example.org;993;%s;p&=+%% w\u00f6rd;imap;1;text;~" % AWKWARD
    s.email_reply = "SUCCESS" + "a|&!b|&!c|&!d"
    expect(rt, request, "SUCCESS~~a~b~c~d")
    expect_bodies(server, [("POST", "/email_read.php",
                            form(("host", "mail.example.org"), ("port", "993"), ("user", AWKWARD),
                                 ("pswd", "p&=+% w\u00f6rd"), ("type", "imap"), ("ssl", "1"), ("format", "text")))],
                  "EMAILREAD")
    cases = [
        ("success" + "x|&!y", "~", "SUCCESS~~x~y~~"),
        ("SUCCESS" + "1|&!2|&!3|&!4|&!5", "~", "SUCCESS~~1~2~3~4"),
        ("SUCCESS" + "Gr\u00fc\u00dfe|&!\u20ac", "<>", "SUCCESS<><>Gr\u00fc\u00dfe<>\u20ac<><>"),
        ("ERROR:bad login", "~", "ERROR~bad login~~~~"),
        ("error: bad login", "~", "ERROR~ bad login~~~~"),
        ("<html>500</html>", "~", "FAILED~~~~~"),
        ("", "", "FAILED"),
    ]
    for reply, separator, wanted in cases:
        s.email_reply = reply
        expect(rt, "EMAILREAD;h;1;u;p;t;s;f;" + separator, wanted, "mail reply %r" % reply)
    s.take()


# ---------------------------------------------------------------- cloud

def cloud_ask(rt, keyword, *fields):
    return rt.ask(";".join((keyword,) + fields))


def check_cloud_index(rt, server):
    s = server.state
    for index, wanted in (("WRITE~10~5~|a.pdf|b.txt", "SUCCESS,2,10,5,a.pdf|b.txt,WRITE"),
                          ("READ~10~5~|a.pdf|b.txt", "SUCCESS,2,10,5,a.pdf|b.txt,READ"),
                          ("WRITE~10~5~S|a.pdf", "SUCCESS,1,10,5,a.pdf,SUSPEND"),
                          ("read~10~5~s|a.pdf", "SUCCESS,1,10,5,a.pdf,SUSPEND"),
                          ("WRITE~10~5~", "SUCCESS,0,10,5,,WRITE"),
                          ("write~7.9x~abc~|q", "SUCCESS,1,7,0,q,READ"),
                          ("WRITE~", "SUCCESS,0,0,0,,WRITE"),
                          ("READ~9~9~" + "|x" * 200000, "SUCCESS,200000,9,9," + "|".join(["x"] * 200000) + ",READ"),
                          ("Folder locked by the service", "Folder locked by the service"),
                          ("", "FAILED")):
        s.index = index
        expect(rt, "CLOUDSHARING;folder 1;pw", wanted, "index %r" % index)
    expect_bodies(server, [("POST", "index", form(("cloudid", "folder 1"), ("pswd", "pw")))] * 10, "CLOUDSHARING")
    s.index = "Folder locked by the service"
    for keyword, last in (("CLOUDDOWNLOAD", os.path.join(rt.root, "x.txt")), ("CLOUDUPLOAD", "/tmp/x.txt"),
                          ("CLOUDDELETE", "x.txt")):
        expect(rt, "%s;id;pw;%s" % (keyword, last), "Folder locked by the service", keyword + " passes on a failed index")
    s.index = "WRITE~10~5~S|a.pdf"
    for keyword in ("CLOUDDOWNLOAD", "CLOUDUPLOAD", "CLOUDDELETE"):
        expect(rt, "%s;id;pw;/tmp/x.txt" % keyword, "FAILED-SUSPENDED", keyword + " of a suspended folder")
    s.index = "write~10~5~|a.pdf"
    for keyword in ("CLOUDUPLOAD", "CLOUDDELETE"):
        expect(rt, "%s;id;pw;/tmp/x.txt" % keyword, "FAILED-NOWRITE", keyword + " of a read-only folder")
    s.take()


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def check_cloud_upload(rt, server):
    s = server.state
    s.index = "WRITE~10~5~|a.pdf"
    folder = os.path.join(rt.root, "up")
    os.mkdir(folder)
    small = write_file(os.path.join(folder, "notes & more.txt"), bytes(range(256)) * 3)
    expect(rt, "CLOUDUPLOAD;id %;pw;" + small, "SUCCESS-UPLOADED", "a small upload answers the service's reply")
    expect_bodies(server, [("POST", "index", form(("cloudid", "id %"), ("pswd", "pw"))),
                           ("POST", "upload", form(("cloudid", "id %"), ("pswd", "pw"), ("name", "notes & more.txt"),
                                                  ("data", (bytes(range(256)) * 3).hex().upper())))],
                  "a single-request upload")
    check(s.files["notes & more.txt"] == bytes(range(256)) * 3, "the upload decodes to the file byte for byte")

    # Parted uploads: the part lengths of the hexadecimal text, and the file rebuilt.
    for size, lengths in ((999999, None), (1000000, [2000000]), (1500001, [2000000, 1000002]),
                          (2500000, [2000000, 3000000])):
        data = os.urandom(size)
        path = write_file(os.path.join(folder, "big%d.zip" % size), data)
        reply = cloud_ask(rt, "CLOUDUPLOAD", "id", "pw", path)
        got = s.take()
        commands = [r.command for r in got]
        if lengths is None:
            check(reply == "SUCCESS-UPLOADED" and commands == ["index", "upload"],
                  "%d bytes go in one upload request (%r)" % (size, commands))
        else:
            parts = [r for r in got if r.command == "uploadpart"]
            token = parts[0].fields[1][1]
            check(reply == "success" and commands == ["index", "uploadstart"] + ["uploadpart"] * len(lengths) +
                  ["uploaddone"], "%d bytes answer the done reply after %r (got %r)" % (size, commands, reply))
            check([len(dict(p.fields)["data"]) for p in parts] == lengths, "%d bytes go in parts of %r" % (size, lengths))
            check([[n for n, _ in p.fields] for p in parts] == [["cloudid", "time", "part", "data", "pswd"]] * len(parts)
                  and [dict(p.fields)["part"] for p in parts] == [str(i + 1) for i in range(len(parts))],
                  "each part sends cloudid, time, part, data and the password, numbered from 1")
            check(got[1].method == "GET" and got[1].body == b"", "uploadstart is a GET without a body")
            check(got[-1].body.decode() == form(("cloudid", "id"), ("time", token), ("parts", str(len(lengths))),
                                               ("name", "big%d.zip" % size), ("pswd", "pw")),
                  "uploaddone sends cloudid, time, parts, name and the password")
            check(all(r.content_type == TEXT_TYPE for r in got if r.method == "POST"), "the posts are form posts")
        check(s.files["big%d.zip" % size] == data, "%d bytes arrive byte for byte" % size)

    # A failed part stops the upload.
    s.part_replies = {2: "ERROR"}
    path = write_file(os.path.join(folder, "three.zip"), os.urandom(3000000))
    expect(rt, "CLOUDUPLOAD;id;pw;" + path, "FAILED", "a part that fails answers FAILED")
    check([r.command for r in s.take()] == ["index", "uploadstart", "uploadpart", "uploadpart"],
          "no part and no done step follow the failed part")
    s.part_replies = {}
    s.password = "other"
    expect(rt, "CLOUDSHARING;id;pw", "ERROR-PASSWORD", "the service checks the password")
    s.password = "pw"
    s.take()

    # The checks before anything is sent, in order.
    link = os.path.join(folder, "link.txt")
    os.symlink(small, link)
    unreadable = write_file(os.path.join(folder, "locked.txt"), b"secret")
    os.chmod(unreadable, 0)
    os.mkdir(os.path.join(folder, "folder.txt"))
    os.mkfifo(os.path.join(folder, "pipe.txt"))
    limit = write_file(os.path.join(folder, "limit.pdf"), b"x" * 1048576)
    below = write_file(os.path.join(folder, "below.pdf"), b"x" * 1048575)
    cases = [
        ("WRITE~2~5~|a|b", small, "FAILED-TOOMANYFILES"),
        ("WRITE~10~5~", os.path.join(folder, "report.PDF"), "FAILED-UNSUPPORTEDTYPE"),
        ("WRITE~10~5~", os.path.join(folder, "a.b", "notes"), "FAILED-UNSUPPORTEDTYPE"),
        ("WRITE~10~5~", os.path.join(folder, "missing.txt"), "FAILED-FILENOTFOUND"),
        ("WRITE~10~5~", os.path.join(folder, "folder.txt"), "FAILED-FILENOTFOUND"),
        ("WRITE~10~5~", os.path.join(folder, "pipe.txt"), "FAILED-FILENOTFOUND"),
        ("WRITE~10~1~", limit, "FAILED-FILETOOBIG"),
        ("WRITE~10~0~", small, "FAILED-FILETOOBIG"),
    ]
    if os.geteuid() != 0:  # root reads a file of mode 000 all the same
        cases.append(("WRITE~10~5~", unreadable, "FAILED-FILENOTFOUND"))
    for index, path, wanted in cases:
        s.index = index
        expect(rt, "CLOUDUPLOAD;id;pw;" + path, wanted, "upload of %s with index %s" % (os.path.basename(path), index))
        check([r.command for r in s.take()] == ["index"], "nothing but the index is asked for")
    s.index = "WRITE~10~1~"
    check(cloud_ask(rt, "CLOUDUPLOAD", "id", "pw", below) == "success" and
          len(s.files["below.pdf"]) == 1048575, "a file just below the size limit is sent")
    expect(rt, "CLOUDUPLOAD;id;pw;" + link, "SUCCESS-UPLOADED", "a link to a file uploads the file")
    check(s.files["link.txt"] == bytes(range(256)) * 3, "under the link's name")
    s.cloud_replies = {"upload": ""}
    expect(rt, "CLOUDUPLOAD;id;pw;" + small, "FAILED", "an empty upload reply answers FAILED")
    s.cloud_replies = {"uploadstart": "ERROR-BUSY"}
    expect(rt, "CLOUDUPLOAD;id;pw;" + below, "FAILED", "a parted upload whose start fails")
    s.cloud_replies = {"uploaddone": "ERROR-DISK"}
    expect(rt, "CLOUDUPLOAD;id;pw;" + below, "FAILED", "a parted upload whose done step fails")
    s.cloud_replies = {}
    os.chmod(unreadable, 0o600)
    s.take()


def mode_of(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def check_cloud_download(rt, server):
    s = server.state
    s.index = "READ~10~5~|a.pdf"
    folder = os.path.join(rt.root, "down")
    os.mkdir(folder)
    payload = bytes(range(256)) + "caf\u00e9".encode()
    s.files["got.bin"] = payload
    target = os.path.join(folder, "got.bin")
    expect(rt, "CLOUDDOWNLOAD;id;pw;" + target, "SUCCESS", "a download of a read-only folder's file")
    expect_bodies(server, [("POST", "index", form(("cloudid", "id"), ("pswd", "pw"))),
                           ("POST", "download", form(("cloudid", "id"), ("pswd", "pw"), ("name", "got.bin")))],
                  "CLOUDDOWNLOAD")
    check(read(target, "rb") == payload, "the file holds the bytes sent")
    check(mode_of(target) == 0o644, "the new file's mode is 0666 less the umask 022 (%o)" % mode_of(target))

    s.lower_hex = True
    s.files["got.bin"] = b"\x00lower\xff"
    old_mask = os.umask(0)
    try:
        expect(rt, "CLOUDDOWNLOAD;id;pw;" + target, "SUCCESS", "lower-case hexadecimal digits")
    finally:
        os.umask(old_mask)
    check(read(target, "rb") == b"\x00lower\xff", "decode the same as upper case")
    check(mode_of(target) == 0o664, "with umask 0 others still may not write (%o)" % mode_of(target))
    s.lower_hex = False

    expect(rt, "CLOUDDOWNLOAD;id;pw;" + os.path.join(folder, "absent.txt"), "FAILED-NOTFOUND")
    check(not os.path.exists(os.path.join(folder, "absent.txt")), "nothing is written for a missing file")

    # Bad replies and bad targets keep what is there.
    for reply in ("SUCCESS-ABC", "SUCCESS-GG00", "SUCCESS-41 42", "<html>oops</html>", "notfoundish"):
        s.download_reply = reply
        wanted = "FAILED-NOTFOUND" if reply.startswith("notfound") else "FAILED"
        expect(rt, "CLOUDDOWNLOAD;id;pw;" + target, wanted, "download reply %r" % reply)
        check(read(target, "rb") == b"\x00lower\xff", "the old file is kept")
        said = rt.stderr.splitlines()
        check(said == [] if wanted != "FAILED" else
              len(said) == 1 and said[0].startswith("TernvaleRT: CLOUDDOWNLOAD: "),
              "a FAILED download says why once on standard error, NOTFOUND says nothing (got %r)" % rt.stderr)
    s.download_reply = "SUCCESS-4142"
    expect(rt, "CLOUDDOWNLOAD;id;pw;" + os.path.join(folder, "no such folder", "x.txt"), "FAILED",
           "a target in a missing folder")
    os.mkdir(os.path.join(folder, "dir.txt"))
    expect(rt, "CLOUDDOWNLOAD;id;pw;" + os.path.join(folder, "dir.txt"), "FAILED", "a target that is a folder")
    check(os.path.isdir(os.path.join(folder, "dir.txt")), "the folder stays")
    named = write_file(os.path.join(rt.root, "named.txt"), b"keep me")
    link = os.path.join(folder, "link.txt")
    os.symlink(named, link)
    expect(rt, "CLOUDDOWNLOAD;id;pw;" + link, "SUCCESS", "a download onto a link")
    check(os.path.islink(link) and read(named, "rb") == b"AB",
          "a link the request names is followed: the file it names gets the download, the link stays")
    dangling = os.path.join(folder, "dangling.txt")
    os.symlink(os.path.join(rt.root, "nothing here"), dangling)
    expect(rt, "CLOUDDOWNLOAD;id;pw;" + dangling, "FAILED", "a download onto a link that names nothing")
    check(os.path.islink(dangling) and not os.path.exists(os.path.join(rt.root, "nothing here")),
          "a link that names nothing stays as it is, and nothing is made where it points")
    s.download_reply = None
    s.take()


def check_cloud_delete(rt, server):
    s = server.state
    s.index = "WRITE~10~5~|sub/x.txt"
    s.files["sub/x.txt"] = b"1"
    expect(rt, "CLOUDDELETE;id;pw;sub/x.txt", "DELETED sub/x.txt", "the delete reply comes back unchanged")
    expect_bodies(server, [("POST", "index", form(("cloudid", "id"), ("pswd", "pw"))),
                           ("POST", "delete", form(("cloudid", "id"), ("name", "sub/x.txt"), ("pswd", "pw")))],
                  "CLOUDDELETE sends the name unchanged and the password after it")
    expect(rt, "CLOUDDELETE;id;pw;" + AWKWARD, "NOSUCHFILE", "a name with awkward characters")
    check(dict(s.take()[-1].fields)["name"] == AWKWARD, "arrives unchanged after decoding")
    s.cloud_replies = {"delete": ""}
    expect(rt, "CLOUDDELETE;id;pw;x", "FAILED", "an empty delete reply answers FAILED")
    s.cloud_replies = {}


# ---------------------------------------------------------------- failures of the connection

def check_dead_services(rt, server):
    """Refused connections and a service that answers too late."""
    all_requests = ["PUBLICIP;2", "INTERNETTIMEGMT;2", "INTERNETTIMELOCAL;2", "EMAILREAD;h;1;u;p;t;s;f;~",
                    "CLOUDSHARING;id;pw", "CLOUDDOWNLOAD;id;pw;%s" % os.path.join(rt.root, "d.txt"),
                    "CLOUDUPLOAD;id;pw;/tmp/x.txt", "CLOUDDELETE;id;pw;x"]
    dead = "http://127.0.0.1:%d" % closed_port()
    rt.configure(dead, dead)
    for request in all_requests:
        wanted = "FAILED~~~~~" if request.startswith("EMAILREAD") else "FAILED"
        keyword = request.split(";")[0]
        expect(rt, request, wanted, keyword + " with the connection refused")
        lines = rt.stderr.splitlines()
        check(lines and all(line.startswith("TernvaleRT: %s: %s/" % (keyword, dead)) and
                            line.count(": ") >= 3 for line in lines),
              "%s says on standard error, one line a request, where it failed and why (got %r)" % (keyword, rt.stderr))
    check(not os.path.exists(os.path.join(rt.root, "d.txt")), "a failed download writes nothing")
    # The address is shown as the debug log shows it: no password in it.
    expect(rt, "HTTPGET;http://bob:Secret1@%s/p?a=1&pswd=Secret2;2" % dead[7:], "", "HTTPGET refused")
    check(rt.stderr.startswith("TernvaleRT: HTTPGET: http://bob:********@%s/p?a=1&pswd=********: " % dead[7:])
          and rt.stderr.count("\n") == 1 and "Secret" not in rt.stderr,
          "HTTPGET's failure line masks the address's passwords (got %r)" % rt.stderr)
    rt.configure(server.base, server.base)

    # The service does answer, after four seconds and with a sound reply: FAILED can only come
    # from the one-second timeout ending the wait.
    server.state.hang_seconds = 4
    try:
        for request in ("PUBLICIP;1", "INTERNETTIMEGMT;1"):
            expect(rt, request, "FAILED", request + " when the service answers too late")
    finally:
        server.state.hang_seconds = 0
    check(wait_for(lambda: server.state.hangs_finished == 2), "the late answers come, to nobody")
    server.state.take()


# ---------------------------------------------------------------- redirects

def check_redirects(rt, server):
    """A request that carries a password follows no redirect to another port, on a 307 or a
    308 alike: the other server gets nothing and the keyword gives its failure reply. A
    request without one still follows."""
    elsewhere = ServiceServer(SECRET)
    s = server.state
    secret_requests = [("CLOUDSHARING;id;pw", "FAILED"), ("CLOUDDELETE;id;pw;a.pdf", "FAILED"),
                       ("EMAILREAD;h;1;u;pw;t;s;f;~", "FAILED~~~~~"),
                       ("HTTPPOST;%s/publicip.php;user=u&pswd=pw;5" % server.base, ""),
                       ("HTTPPOST;%s/publicip.php?password=pw;a=1;5" % server.base, ""),
                       ("HTTPPOST;%s/publicip.php;user=u&password[]=pw;5" % server.base, ""),
                       ("HTTPGET;http://u:pw@%s/publicip.php;5" % server.base[7:], "")]
    try:
        for status in (307, 308):
            s.redirect = (status, elsewhere.base)
            for request, failed in secret_requests:
                keyword = request.split(";")[0]
                expect(rt, request, failed, "%s redirected by a %d to another port" % (request[:40], status))
                check("TernvaleRT: %s: " % keyword in rt.stderr and
                      "refused to follow a redirect to another scheme, host or port" in rt.stderr,
                      "the refused redirect is reported (got %r)" % rt.stderr)
            check(elsewhere.state.take() == [], "the other port gets nothing after a %d" % status)
        s.take()
        for status in (307, 308):
            s.redirect = (status, elsewhere.base)
            expect(rt, "HTTPPOST;%s/publicip.php;a=1;5" % server.base, "203.0.113.7",
                   "an HTTPPOST without a password follows a %d" % status)
            got = [(r.method, r.path, r.body) for r in elsewhere.state.take()]
            check(got == [("POST", "/publicip.php", b"a=1")], "and reaches the other port (got %r)" % got)
    finally:
        s.redirect = None
        s.take()
        elsewhere.close()


def check_odd_status_lines(rt, server):
    """Status lines that the HTTP library still reads as a redirect (two blanks, a blank and a
    tab): a request that carries a password follows them no further than its own port, and a
    second server gets nothing."""
    elsewhere = ServiceServer(SECRET)
    cases = [("HTTPPOST;{base}/publicip.php;user=u&pswd=pw;5", ""), ("EMAILREAD;h;1;u;pw;t;s;f;~", "FAILED~~~~~"),
             ("CLOUDSHARING;id;pw", "FAILED")]
    try:
        for status_line in ("HTTP/1.1  307 Temporary Redirect", "HTTP/1.1 \t302 Found", "HTTP/1.1  308 Moved"):
            raw = RawRedirectServer(status_line, elsewhere.base)
            rt.configure(raw.base, raw.base)
            try:
                for request, failed in cases:
                    request = request.format(base=raw.base)
                    expect(rt, request, failed, "%s after %r" % (request[:40], status_line))
                    check("refused to follow a redirect to another scheme, host or port" in rt.stderr,
                          "the refused redirect is reported (got %r)" % rt.stderr)
            finally:
                raw.close()
        check(elsewhere.state.take() == [], "the second server gets nothing")
    finally:
        rt.configure(server.base, server.base)
        elsewhere.close()


def check_slash_forms(rt, server):
    """One slash or three after the scheme still carry a login to the HTTP library: the
    password is masked on standard error, and the request follows no redirect to another
    port."""
    elsewhere = ServiceServer(SECRET)
    host = server.base[len("http://"):]
    try:
        for slashes in ("http:/", "http:///"):
            expect(rt, "HTTPGET;%su:SlashPass@127.0.0.1:%d/x;5" % (slashes, closed_port()), "",
                   "%s to a closed port" % slashes)
            check("SlashPass" not in rt.stderr and "HTTPGET: %su:********@" % slashes in rt.stderr,
                  "%s: the failure line masks the password (got %r)" % (slashes, rt.stderr))
            server.state.redirect = (307, elsewhere.base)
            expect(rt, "HTTPGET;%su:SlashPass@%s/publicip.php;5" % (slashes, host), "",
                   "%s redirected to another port" % slashes)
            server.state.redirect = None
            check("refused to follow a redirect to another scheme, host or port" in rt.stderr
                  and "SlashPass" not in rt.stderr, "%s: the redirect is refused (got %r)" % (slashes, rt.stderr))
        check(elsewhere.state.take() == [], "the other port gets nothing")
    finally:
        server.state.redirect = None
        server.state.take()
        elsewhere.close()


# Addresses with a login that the HTTP library cannot read ("#" comes through the command line
# as "$"), and one whose user part, percent-encoded, hides the password.
LOGIN_FORMS = ["http:////u:Qz7@{h}/x", "http://u:Qz7?Qz8@{h}/x", "http://u:Qz7#Qz8@{h}/x",
               "http://u:Qz7/Qz8@{h}/x", "http://bob:Qz7 Qz8@{h}/x", "http://u%3AQz7@{h}/x"]


def check_login_forms(rt, server):
    """Every login form keeps its password off standard error, and a login in any form keeps
    the request's redirects at home."""
    elsewhere = ServiceServer(SECRET)
    try:
        for form in LOGIN_FORMS:
            expect(rt, "HTTPGET;%s;5" % form.format(h="127.0.0.1:%d" % closed_port()), "", form + " to a closed port")
            check("Qz" not in rt.stderr and "TernvaleRT: HTTPGET: " in rt.stderr,
                  "%s: the failure line shows no password (got %r)" % (form, rt.stderr))
        server.state.redirect = (307, elsewhere.base)
        expect(rt, "HTTPGET;%s;5" % LOGIN_FORMS[-1].format(h=server.base[7:]), "", "a percent-encoded login redirected")
        check("refused to follow a redirect to another scheme, host or port" in rt.stderr and "Qz" not in rt.stderr,
              "the redirect to another port is refused (got %r)" % rt.stderr)
        check(elsewhere.state.take() == [], "the other port gets nothing")
    finally:
        server.state.redirect = None
        server.state.take()
        elsewhere.close()


# ---------------------------------------------------------------- settings

def check_download_limit_setting(rt, server):
    """A CloudDownloadMaxBytes that is no plain decimal byte count is named on standard
    error, and the download goes on under the default limit."""
    s = server.state
    s.index = "READ~10~5~|a.pdf"
    s.files["set.bin"] = b"limited"
    target = os.path.join(rt.root, "set.bin")
    try:
        for value, said in (("1048576abc", True), ("-1", True), ("0" * 22 + "1048576", False)):
            rt.configure(server.base, server.base, extra="CloudDownloadMaxBytes = %s\n" % value)
            expect(rt, "CLOUDDOWNLOAD;id;pw;" + target, "SUCCESS", "a download with CloudDownloadMaxBytes=%s" % value)
            line = ('TernvaleRT: CloudDownloadMaxBytes: "%s" is not a plain decimal byte count; the default of '
                    '1073741824 bytes is used\n' % value)
            check((line in rt.stderr) == said, "CloudDownloadMaxBytes=%s %s (got %r)"
                  % (value, "is reported" if said else "is taken as it stands", rt.stderr))
    finally:
        rt.configure(server.base, server.base)
        s.take()


# ---------------------------------------------------------------- the debug log

def check_debug_log(server):
    """Passwords, mail contents and file data stay out of the debug log."""
    if not os.environ.get("DISPLAY"):
        print("skip: no display for the clipboard switch", flush=True)
        return
    rt = ServiceRuntime(server)
    s = server.state
    s.email_reply = "SUCCESS" + "MailBodyText|&!more"
    s.index = "WRITE~10~5~"
    s.files["f.txt"] = b"DownloadedData"
    s.password = "HushHush"
    upload = write_file(os.path.join(rt.root, "up.txt"), b"UploadedData")
    # A multipart body: its line breaks must not start lines of their own in the log.
    multipart = ("HTTPPOST;http://bob:UrlUserPass@%s/page?a=1&password=UrlQueryPass;a=1\r\nREQUEST:FORGED\r\n"
                 "\n&pswd=HushHush;5" % server.base[7:])
    slashed = ["HTTPGET;%su:SlashLogPass@%s/publicip.php;5" % (slashes, server.base[7:]) for slashes in ("http:/", "http:///")]
    unread = ["HTTPGET;%s;5" % form.format(h="127.0.0.1:%d" % closed_port()) for form in LOGIN_FORMS]
    # Characters that some readers break lines at, in one entry; the reply keeps them.
    breakers = "ECHO;nel\u0085ls\u2028ps\u2029end"
    # An ECHO of an address with a login: masked in its REQUEST and its RESPONSE line alike.
    echoed = "ECHO;ftp://ann:EchoLogPass@files.example/x"
    clip_set_text("Debug:Console")
    # The runtime reads the clipboard within milliseconds of its start: wait until xclip serves.
    wait_for(lambda: clip_text() == "Debug:Console")
    try:
        for request in ("EMAILREAD;h;1;u;HushHush;t;s;f;~", "CLOUDDOWNLOAD;id;HushHush;%s" % os.path.join(rt.root, "f.txt"),
                        "CLOUDUPLOAD;id;HushHush;" + upload, multipart, *slashed, *unread, echoed, breakers):
            with open(rt.control, "w", encoding="utf-8") as f:
                f.write("REQUEST:" + request)
            rt.run([], timeout=60)
            check(read(rt.control).startswith("RESPONSE:"), "answered through the control file: %s" % request[:20])
        with open(rt.control, encoding="utf-8") as f:
            check(f.read() == "RESPONSE:" + breakers[5:], "the reply keeps the line-breaking characters")
    finally:
        clip_set_text("")
        s.password = "pw"
    log = read(rt.log) or ""
    check("REQUEST:EMAILREAD" in log and "RESPONSE:SUCCESS" in log, "the requests are logged")
    for secret in ("HushHush", "MailBodyText", "DownloadedData", "UploadedData",
                   "DownloadedData".encode().hex().upper(), "UploadedData".encode().hex().upper(),
                   "UrlUserPass", "UrlQueryPass", "SlashLogPass", "Qz7", "Qz8", "EchoLogPass"):
        check(secret not in log, "%r stays out of the debug log" % secret)
    check(not any(line.startswith("REQUEST:FORGED") for line in log.split("\n")),
          "a request's line breaks make no lines of their own")
    logged = ("REQUEST:HTTPPOST;http://bob:********@%s/page?a=1&password=********;a=1\\r\\nREQUEST:FORGED\\r\\n"
              "\\n&pswd=********;5" % server.base[7:])
    check(logged in log.split("\n"), "the request is one line, its line breaks escaped (log %r)" % log[-600:])
    lines = log.split("\n")
    for request in slashed:
        masked = request.replace("SlashLogPass", "********")
        check("REQUEST:" + masked in lines, "the log shows %r" % masked)
    check(not any(c in log for c in "\u0085\u2028\u2029"), "no line-breaking character reaches the log raw")
    for line in ("REQUEST:ECHO;nel\\u0085ls\\u2028ps\\u2029end", "RESPONSE:nel\\u0085ls\\u2028ps\\u2029end",
                 "REQUEST:ECHO;ftp://ann:********@files.example/x", "RESPONSE:ftp://ann:********@files.example/x"):
        check(line in lines, "the log holds the one line %r" % line)
    rt.cleanup()


if __name__ == "__main__":
    check_check_code_shape()
    services = ServiceServer(SECRET)
    runtime = ServiceRuntime(services)
    try:
        check_public_ip(runtime, services)
        check_internet_time(runtime, services)
        check_email_read(runtime, services)
        check_cloud_index(runtime, services)
        check_cloud_upload(runtime, services)
        check_cloud_download(runtime, services)
        check_cloud_delete(runtime, services)
        check_dead_services(runtime, services)
        check_redirects(runtime, services)
        check_odd_status_lines(runtime, services)
        check_slash_forms(runtime, services)
        check_login_forms(runtime, services)
        check_download_limit_setting(runtime, services)
        check_debug_log(services)
    finally:
        runtime.cleanup()
        services.close()
    print("all runtime service checks passed", flush=True)
