"""TernvaleRT's local control file when memory runs out while it is read: a keep-running runtime under
an address-space limit (ulimit -v) finds a 16 MiB REQUESTFILE request beside it. The request is left
in place with the reason said once, the runtime lives, and it answers the requests that come after
it: in the shared control file, and in the local control file once a small request replaces the
big one. No display: the limit is below what the toolkit needs, and the file carriers need none."""
import os
import subprocess
import tempfile

from runtime_e2e import Runtime, check, read, wait_for, wait_for_file, write

LIMIT_KIB = 20000
BIG = "REQUESTFILE:ECHO;" + "m" * (16 * 1024 * 1024 - 17)


def said(errors):
    errors.seek(0)
    return errors.read().decode("utf-8", "replace")


def main():
    rt = Runtime(display=False)
    errors = tempfile.TemporaryFile()
    proc = None
    try:
        local = rt.path("ternvalecontrol.txt")
        write(local, BIG)
        write(rt.control, "REQUEST:RUNUNTILQUIT")
        command = ["/bin/sh", "-c", 'ulimit -v %d && exec "$0"' % LIMIT_KIB, rt.exe]
        proc = subprocess.Popen(command, env=rt.env(), cwd=rt.root, stdout=subprocess.DEVNULL, stderr=errors)
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "the runtime keeps running")
        left = "ternvalecontrol.txt: the request is left in place: std::bad_alloc"
        check(wait_for(lambda: left in said(errors) or proc.poll() is not None) and left in said(errors),
              "the big local request is said left in place for want of memory: %r" % said(errors)[-300:])
        check(proc.poll() is None, "the runtime lives (exit %r)" % proc.poll())
        check(read(local) == BIG, "the big request stays in its file, whole")

        write(rt.control, "REQUEST:ECHO;later")
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:later", "a later request is answered")
        write(local, "REQUESTFILE:ECHO;small")
        check(wait_for(lambda: read(local) == "small"), "a small local request in its place is answered")
        check(said(errors).count(left) == 1, "the reason is said once: %r" % said(errors)[-300:])
        check(proc.poll() is None, "the runtime still lives")
        write(rt.control, "REQUEST:QUIT")
        check(wait_for(lambda: proc.poll() is not None) and proc.returncode == 0, "QUIT ends the runtime")
    finally:
        if proc is not None and proc.poll() is None:
            proc.kill()
            proc.wait()
        rt.cleanup()


if __name__ == "__main__":
    main()
