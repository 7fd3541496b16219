"""TernvaleRT's HTTPGET writes a page's body into every reply target as it arrives, from a server on
127.0.0.1 that sends the first HALF bytes, then waits for the test:
- the shared control file and the poll file: while the rest is awaited, "RESPONSE:" and the body so
  far are in the runtime's unnamed file in the file's folder, and the file holds what it held (the
  poll file its request); then the file holds "RESPONSE:" and the body as text, byte for byte what
  the whole reply gives (valid UTF-8 kept, a character cut by a piece's end joined with its rest,
  every other byte read as MacRoman). A connection reset there answers with the empty reply;
- a FIFO and /dev/stdout (a pipe): the reader has the first half while the rest is awaited, then
  the whole page; a reset there leaves the reader the part that came, and says the reply cut short."""
import codecs
import os
import threading

from runtime_e2e import Runtime, check, read, run_cases, wait_for, write
from test_runtime_streamed_reply import HALF, PausingServer, unnamed_file_size

codecs.register_error("each_as_macroman", lambda e: (e.object[e.start:e.end].decode("mac_roman"), e.end))

# The first half ASCII but for its last byte, the lead of a three-byte character the pause cuts;
# the rest two-byte characters, stray bytes, and a character cut short by the body's end.
PAGE = (b"a" * (HALF - 1) + "\u20ac".encode() + b"\xc3\xa9 text \xff\x80 stray " * (HALF // 18) + b"\xe2\x82")
TEXT = b"RESPONSE:" + PAGE.decode("utf-8", "each_as_macroman").encode()


def channel_case(rt, server, file, held, how):
    """The request in `file` is being answered from the paused server: checks the unnamed file and
    what `file` holds meanwhile (held), then goes on as `how` says."""
    folder = os.path.dirname(file)
    what = "%s, %s:" % (os.path.basename(file), how)
    check(wait_for(lambda: (unnamed_file_size(rt.proc.pid, folder) or 0) >= len(b"RESPONSE:") + HALF - 1),
          "%s the reply so far is in the runtime's unnamed file while the rest is awaited" % what)
    check(read(file, "rb") == held, "%s the file holds what it held meanwhile (%r)" % (what, (read(file, "rb") or b"")[:40]))
    server.go(how)
    wanted = TEXT if how == "rest" else b"RESPONSE:"
    check(wait_for(lambda: read(file, "rb") == wanted),
          "%s the file then holds %s" % (what, "the page as text" if how == "rest" else "the empty reply"))


def shared_control_file():
    for sized, how in ((True, "rest"), (False, "rest"), (False, "reset")):
        server = PausingServer(PAGE)
        rt = Runtime(display=False)
        try:
            url = "%s/%s/pause" % (server.base, "sized" if sized else "unsized")
            write(rt.control, "REQUEST:HTTPGET;%s;30" % url)
            rt.start()
            channel_case(rt, server, rt.control, None, how)
            check(rt.wait() == 0, "the runtime ends well (%r)" % rt.stderr)
            check(os.listdir(rt.shared) == ["Control.data"], "nothing else is left in the shared folder (%r)"
                  % os.listdir(rt.shared))
        finally:
            server.close()
            rt.cleanup()


def poll_file():
    server = PausingServer(PAGE)
    rt = Runtime()
    try:
        poll = os.path.join(rt.root, "poll", "poll.txt")
        os.mkdir(os.path.dirname(poll))
        write(rt.control, "POLLFORCOMMAND:" + poll)
        rt.start()
        check(wait_for(lambda: read(rt.control) is None), "the runtime takes the poll request")
        request = ("REQUEST:HTTPGET;%s/unsized/pause;30" % server.base).encode()
        write(poll, request)
        channel_case(rt, server, poll, request, "rest")
        check(os.listdir(os.path.dirname(poll)) == ["poll.txt"], "nothing else is left beside the poll file")
    finally:
        server.close()
        rt.cleanup()


def reader_of(stream):
    """Reads the stream to its end in a thread; gives the bytes so far, and a join."""
    got = bytearray()

    def pump():
        while True:
            piece = stream.read1(1 << 16) if hasattr(stream, "read1") else stream.read(1 << 16)
            if not piece:
                return
            got.extend(piece)

    thread = threading.Thread(target=pump, daemon=True)
    thread.start()
    return got, thread


def streams():
    """A FIFO and the runtime's own output (a pipe) get the body as it comes; a page that stops
    coming (a reset) leaves the reader what came, and is said cut short."""
    for name, how in (("a FIFO", "rest"), ("/dev/stdout", "rest"), ("a FIFO", "reset")):
        server = PausingServer(PAGE)
        rt = Runtime(display=False)
        try:
            url = "%s/sized/pause" % server.base
            if name == "a FIFO":
                target = os.path.join(rt.root, "reply.fifo")
                os.mkfifo(target)
                opened = []
                threading.Thread(target=lambda: opened.append(open(target, "rb", buffering=0)), daemon=True).start()
                rt.start([target, "HTTPGET;%s;30" % url])
                check(wait_for(lambda: bool(opened)), "%s: the reader is there" % name)
                got, pump = reader_of(opened[0])
            else:
                rt.start(["/dev/stdout", "HTTPGET;%s;30" % url])
                got, pump = reader_of(rt.proc.stdout)
            check(wait_for(lambda: len(got) >= HALF - 1),
                  "%s: the reader has the first half while the rest is awaited (%d bytes)" % (name, len(got)))
            server.go(how)
            pump.join(60)
            check(rt.wait() == 0, "%s: the runtime ends well (%r)" % (name, rt.stderr))
            if how == "rest":
                check(bytes(got) == PAGE, "%s: the reader then has the whole page (%d bytes)" % (name, len(got)))
                check("cut short" not in rt.stderr, "%s: a whole page is not said cut short" % name)
                continue
            check(PAGE.startswith(bytes(got)), "%s, reset: the reader keeps what came (%d bytes)" % (name, len(got)))
            check("reply.fifo: the reply is cut short" in rt.stderr, "%s, reset: said cut short (%r)" % (name, rt.stderr))
        finally:
            server.close()
            rt.cleanup()


if __name__ == "__main__":
    run_cases([
        ("the shared control file", shared_control_file),
        ("the poll file", poll_file),
        ("a FIFO and the runtime's own output", streams),
    ])
