"""TernvaleRT's debug window through orca itself, from a fresh start: its Request field named on
arrival and after the caret moved, and the box with a request's answer read as it opens, with
the keyboard on it, though the request shows another window ("WINDOWSHOW": the "Software
License" window) at the same time; Return closes the box."""
import shutil
import tempfile

import pyatspi

from orca_speech import Orca, activate, arrival, check_field
from runtime_e2e import Runtime, clip_set_text
from suite_e2e import PATIENCE, check, find, find_app, look, text_of, type_text, wait_until, window_id, xdotool

FIELD = "Request"


def alerts(app):
    return list(look(app, lambda node: node if node.getRoleName() == "alert"
                     and node.getState().contains(pyatspi.STATE_SHOWING) else None))


def request_box(orca, rt, wid):
    """Send answers WINDOWSHOW: the Software License window shows, and the box with the answer
    ("Done") comes to the front with the keyboard and is read; Return closes it."""
    arrival(orca, wid, "Tab")  # to Send
    start = orca.mark()
    xdotool("key", "Return")
    said = orca.wait_said(start, lambda got: "OK push button." in got) or orca.said(start)
    print("orca, Send: %r" % said, flush=True)
    text = " | ".join(said)
    check("alert" in text and "Done" in text and "OK push button." in text,
          "the answer's box is read as it opens, with the keyboard on its OK (said %r)" % text)
    check(window_id("Software License", rt.proc.pid) is not None, "the request showed the Software License window")
    app = find_app("TernvaleRT")
    xdotool("key", "Return")  # to whichever window has the keyboard: the box
    check(wait_until(lambda: not alerts(app), PATIENCE / 2) is not None, "Return closes the box")


def main():
    rt = Runtime()
    base = rt.env
    rt.env = lambda extra=None: dict(base(extra), NO_AT_BRIDGE="0")
    folder = tempfile.mkdtemp(prefix="orca-")
    orca = None
    try:
        rt.start_keeping_running()
        orca = Orca(folder)
        clip_set_text("Debug:CommandWindow")
        wid = window_id("Ternvale Debugger", rt.proc.pid)
        check(wid is not None, "Debug:CommandWindow opens the debug window")
        clip_set_text("")
        said = activate(orca, wid)
        print("orca, the debug window: %r" % said, flush=True)
        check_field(said[1:], "the debug window opened", FIELD, "text")
        type_text(wid, "WINDOWSHOW")
        field = find(find_app("TernvaleRT"), ident="DebugEdit")
        check(field is not None and wait_until(lambda: text_of(field) == "WINDOWSHOW") is not None,
              "the request is typed")
        arrival(orca, wid, "Home")
        arrival(orca, wid, "Tab")
        said = arrival(orca, wid, "shift+Tab")
        print("orca, back after the caret moved: %r" % said, flush=True)
        check_field(said, "back after the caret moved", FIELD, "text", "WINDOWSHOW")
        request_box(orca, rt, wid)
        print("PASS")
    finally:
        if orca:
            orca.stop()
        rt.cleanup()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
