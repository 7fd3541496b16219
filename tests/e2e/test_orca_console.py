"""Ferrowind through orca itself, from a fresh start: the request field named as the window
opens, the response field named on the first Tab, each again after the caret moved."""
import shutil
import tempfile

from orca_speech import Orca, activate, arrival, check_field
from suite_e2e import ProgramWindow, check, type_text, wait_until, text_of
from test_console import COPIES, console_copy

REQUEST, RESPONSE = "Request Message:", "Response Message:"


def main():
    console = ProgramWindow("Ferrowind", console_copy(with_runtime=False))
    folder = tempfile.mkdtemp(prefix="orca-")
    orca = Orca(folder)
    try:
        said = activate(orca, console.wid)
        print("orca, the window: %r" % said, flush=True)
        check_field(said[1:], "the window opened", REQUEST, "text")
        said = arrival(orca, console.wid, "Tab")
        print("orca, Tab: %r" % said, flush=True)
        check_field(said, "the first Tab", RESPONSE, "text")
        said = arrival(orca, console.wid, "shift+Tab")
        check_field(said, "Shift+Tab", REQUEST, "text")
        type_text(console.wid, "ECHO;hello")
        field = console.control("RequestMessageEdit")
        check(wait_until(lambda: text_of(field) == "ECHO;hello") is not None, "the request is typed")
        arrival(orca, console.wid, "Home")
        arrival(orca, console.wid, "Tab")
        said = arrival(orca, console.wid, "shift+Tab")
        print("orca, back after the caret moved: %r" % said, flush=True)
        check_field(said, "back after the caret moved", REQUEST, "text", "ECHO;hello")
        print("PASS")
    finally:
        orca.stop()
        console.kill()
        for root in COPIES + [folder]:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
