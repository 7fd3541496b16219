"""TernvaleRT's feedback form through orca itself: each value named, with its role and what it
holds, as the keyboard reaches it from another value after typing (Alice in Name, then Tab; 2.5
in Version, then Shift+Tab and Tab again), and leaving a value never says "Selection deleted".
Escape on a value left as stored closes the form."""
import shutil
import tempfile

from orca_speech import Orca, activate, arrival, check_field
from suite_e2e import PATIENCE, check, find, find_app, press_keys, text_of, type_text, wait_until
from test_runtime_feedback import ResidentRuntime, open_form, start_receiver

ROLE = "text"
# Keys pressed on a value, the value's field the keyboard reaches, what that value holds, and
# what is typed there next.
STEPS = (("Tab", "Version", None, "2.5"),
         ("shift+Tab", "Name", "Alice", None),
         ("Tab", "Version", "2.5", None))


def focused_value(app):
    """The value's editor that has the keyboard (the form's two editors take turns)."""
    for ident in ("MyEditField", "NextEditField"):
        editor = find(app, ident=ident, showing=True, focused=True)
        if editor is not None:
            return editor
    return None


def typed(orca, wid, text):
    """Types into the value with the keyboard; returns once it holds the text and orca is quiet."""
    start = orca.mark()
    type_text(wid, text)
    app = find_app("TernvaleRT")
    check(wait_until(lambda: (e := focused_value(app)) is not None and text_of(e) == text, PATIENCE / 4)
          is not None, "%r is typed into the value" % text)
    orca.settled(start)


def walk(orca, rt, wid):
    said = activate(orca, wid, "OK push button.")
    print("orca, the form opened: %r" % said, flush=True)
    arrival(orca, wid, "Tab")  # to Cancel
    arrival(orca, wid, "Tab")  # to the free text
    said = arrival(orca, wid, "Tab")
    print("orca, Tab to the first value: %r" % said, flush=True)
    check_field(said, "Tab from the free text", "Name", ROLE)
    typed(orca, wid, "Alice")
    for keys, name, value, then in STEPS:
        said = arrival(orca, wid, keys)
        print("orca, %s to %s: %r" % (keys, name, said), flush=True)
        check_field(said, "%s to %s after typing" % (keys, name), name, ROLE, value)
        if then:
            typed(orca, wid, then)
    press_keys(wid, "Escape")
    check(rt.reply() == "SUCCESS", "Escape on a value as stored closes the form")


def main():
    receiver = start_receiver()
    rt = ResidentRuntime(receiver)
    folder = tempfile.mkdtemp(prefix="orca-")
    orca = None
    try:
        orca = Orca(folder)
        wid = open_form(rt, "FEEDBACK;T;Report;%s;;Name,Version,Build;" % receiver.url, 3)
        walk(orca, rt, wid)
        print("PASS")
    finally:
        if orca:
            orca.stop()
        rt.quit()
        rt.cleanup()
        receiver.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
