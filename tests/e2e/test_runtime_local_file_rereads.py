"""A keep-running TernvaleRT reads a large text left in its local control file (no request) once,
not again at every scan while the file stays as it is; a change of the file (a request written over
it in place, with the same size, or a new file) is read at the next scan and answered. The scans are
counted by the debug log ("Debug:Console" on the clipboard), the reads by the bytes the runtime's
process has read (/proc/<pid>/io)."""
import os

from runtime_e2e import Runtime, check, clip_set_text, read, run_cases, wait_for, write

SIZE = 8 * 1024 * 1024
LEFT = b"a text left here, no request " * (SIZE // 29)


def bytes_read(pid):
    with open("/proc/%d/io" % pid) as f:
        return int(next(line for line in f if line.startswith("rchar:")).split()[1])


def scans(rt):
    """The scans the debug log has seen end."""
    return (read(rt.log) or "").split("\n").count("X2")


def left_text_read_once():
    rt = Runtime()
    try:
        local = rt.path("ternvalecontrol.txt")
        write(local, LEFT)
        clip_set_text("Debug:Console")
        rt.start_keeping_running()
        # The file is read again while its change is recent (within the file system's time
        # granularity); then its stamp is trusted, and a scan passes without reading it. A scan's
        # read comes before its end is logged, so the scans counted before the bytes are whole in
        # them, and a scan ending after them may have begun its read before: a quiet stretch
        # counts only from the second scan after its start.
        def look():
            ended = scans(rt)
            taken = bytes_read(rt.proc.pid)
            return ended, taken, scans(rt)

        start = [look()]

        def scan_without_read():
            now = look()
            if now[0] < start[0][2] + 2:
                return False
            quiet = now[1] - start[0][1] < len(LEFT) // 2
            start[0] = now
            return quiet

        check(wait_for(scan_without_read), "a scan passes without reading the unchanged text")
        before, seen = bytes_read(rt.proc.pid), scans(rt)
        check(wait_for(lambda: scans(rt) >= seen + 3), "three more scans")
        grown = bytes_read(rt.proc.pid) - before
        check(grown < len(LEFT) // 2, "the unchanged text is not read again in three scans (%d bytes read)" % grown)
        check(read(local, "rb") == LEFT, "the text stays in place")

        # The same size, written in place by one small write (never read half-written): only the
        # file's times tell the change.
        request = b"REQUESTFILE:ECHO;"
        echoed = LEFT[len(request):].rstrip()  # a request is trimmed of blanks at its ends
        with open(local, "r+b") as f:
            f.write(request)
        check(os.path.getsize(local) == len(LEFT), "the request has the text's size")
        check(wait_for(lambda: read(local, "rb") == echoed), "a request written over it in place is answered")
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "the runtime ends well")
    finally:
        clip_set_text("")
        rt.cleanup()


if __name__ == "__main__":
    run_cases([("a large text left in the local control file", left_text_read_once)])
