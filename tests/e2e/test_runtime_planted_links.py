"""Paths that the caller names (the command line's response file, the CLOUDDOWNLOAD target)
are not followed through another user's link planted in a sticky folder that every user may
write; the user's own link there is followed as before. Runs as root and creates the second
user with useradd (see test_runtime_channel_attacks)."""
import os

from runtime_e2e import Runtime, check, read, run_cases, write
from service_server import ServiceServer
from test_runtime_channel_attacks import as_attacker, ensure_attacker


def planted_and_own_links():
    server = ServiceServer()
    rt = Runtime(display=False)
    try:
        with open(rt.path("TernvaleRT.conf"), "w") as f:
            f.write("CloudServiceHost=%s\n" % server.base)
        server.state.index = "READ~10~5~|file.txt"
        server.state.files["notes.txt"] = b"downloaded"
        os.chmod(rt.root, 0o755)
        public = os.path.join(rt.root, "public")
        os.mkdir(public)
        os.chmod(public, 0o1777)
        victim = os.path.join(rt.root, "victim")
        os.mkdir(victim)
        notes = os.path.join(victim, "notes.txt")
        write(notes, b"the victim's notes")
        as_attacker("ln", "-s", victim, os.path.join(public, "app"))
        os.symlink(victim, os.path.join(public, "mine"))

        planted = os.path.join(public, "app", "notes.txt")
        reason = "refused to follow %s: another user's link in a shared sticky folder" % os.path.join(public, "app")
        code = rt.run([planted, "ECHO;overwritten"], timeout=30)
        check(code == 0 and read(notes, "rb") == b"the victim's notes",
              "a reply path through another user's planted link writes nothing")
        check("TernvaleRT: %s: %s\n" % (planted, reason) in rt.stderr,
              "the refusal names the path and the link (got %r)" % rt.stderr)
        reply = os.path.join(rt.root, "reply.txt")
        code = rt.run([reply, "CLOUDDOWNLOAD;id;pw;" + planted], timeout=60)
        check(code == 0 and read(reply) == "FAILED" and read(notes, "rb") == b"the victim's notes",
              "a CLOUDDOWNLOAD through the planted link answers FAILED and keeps the file")
        check("TernvaleRT: %s: %s\n" % (planted, reason) in rt.stderr, "and is reported (got %r)" % rt.stderr)

        own = os.path.join(public, "mine", "reply.txt")
        code = rt.run([own, "ECHO;through my own link"], timeout=30)
        check(code == 0 and read(os.path.join(victim, "reply.txt")) == "through my own link",
              "the user's own link in the same folder is followed")
        code = rt.run([reply, "CLOUDDOWNLOAD;id;pw;" + os.path.join(public, "mine", "notes.txt")], timeout=60)
        check(code == 0 and read(reply) == "SUCCESS" and read(notes, "rb") == b"downloaded",
              "and a download through it is written")
    finally:
        rt.cleanup()
        server.close()


if __name__ == "__main__":
    ensure_attacker()
    run_cases([("planted and own links in a shared sticky folder", planted_and_own_links)])
