"""Another program's text on the clipboard, of any size: xclip serves it from a file.

xclip announces no size when it sends a large text in pieces, and once a reader gives such a
transfer up it waits for that reader for good (it answers nobody else): so the owner is ended
by its process id when it is no longer needed, never left behind."""
import os
import subprocess
import tempfile
import time


class ClipboardTextOwner:
    def __init__(self, data):
        fd, self.path = tempfile.mkstemp(prefix="clipboard-text-")
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        # In the foreground (-quiet), so that this process can end it; it says when it serves.
        self.said = self.path + ".said"
        with open(self.said, "wb") as said:
            self.proc = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i", self.path],
                                         stdout=subprocess.DEVNULL, stderr=said)
        while self.proc.poll() is None and b"Waiting for selection request" not in self._said():
            time.sleep(0.02)

    def _said(self):
        with open(self.said, "rb") as f:
            return f.read()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        os.remove(self.path)
        os.remove(self.said)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
