"""TernvaleRT's feedback form through orca itself: each value named, with its role and what it
holds, as the keyboard reaches it from another value after typing (Alice in Name, then Tab; 2.5
in Version, then Shift+Tab and Tab again) or as a mouse click on its cell reaches it, and leaving
a value never says "Selection deleted". Escape on a value left as stored closes the form."""
import shutil
import tempfile

from orca_speech import Orca, activate, arrival, check_field, saying
from suite_e2e import PATIENCE, check, extents, find, find_app, press_keys, text_of, type_text, wait_until, xdotool
from test_a11y_runtime import is_value_editor
from test_runtime_feedback import ResidentRuntime, open_form, start_receiver

ROLE = "text"
# Keys pressed on a value, the value's field the keyboard reaches, what that value holds, and
# what is typed there next.
STEPS = (("Tab", "Version", None, "2.5"),
         ("shift+Tab", "Name", "Alice", None),
         ("Tab", "Version", "2.5", None))
# Values clicked with the mouse after the keys: the field's row, its name and what it holds.
CLICKS = ((1, "Name", "Alice"), (3, "Build", None), (2, "Version", "2.5"))
# The grid's layout: the names' column width and the rows' height, in pixels.
NAME_WIDTH, ROW_HEIGHT = 200, 24


def focused_value(app):
    """The value's editor that has the keyboard (each value has an editor of its own)."""
    editor = find(app, role="text", showing=True, focused=True)
    return editor if editor is not None and is_value_editor(editor.accessibleId) else None


def typed(orca, wid, text):
    """Types into the value with the keyboard and moves the caret home (a value left with its
    caret moved is named again when the keyboard comes back); returns once orca is quiet."""
    start = orca.mark()
    type_text(wid, text)
    app = find_app("TernvaleRT")
    check(wait_until(lambda: (e := focused_value(app)) is not None and text_of(e) == text, PATIENCE / 4)
          is not None, "%r is typed into the value" % text)
    orca.settled(start)
    arrival(orca, wid, "Home")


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
        said = arrival(orca, wid, keys, until=saying(name, value))
        print("orca, %s to %s: %r" % (keys, name, said), flush=True)
        check_field(said, "%s to %s after typing" % (keys, name), name, ROLE, value)
        if then:
            typed(orca, wid, then)
    clicks(orca, find_app("TernvaleRT"))
    press_keys(wid, "Escape")
    check(rt.reply() == "SUCCESS", "Escape on a value as stored closes the form")


def clicks(orca, app):
    """A click on another value's cell: the value is named as on a Tab to it."""
    x, y, _, _ = extents(find(app, ident="MyZuGrid"))
    for row, name, value in CLICKS:
        start = orca.mark()
        cx, cy = x + NAME_WIDTH + 40, y + ROW_HEIGHT * (row - 1) + ROW_HEIGHT // 2
        xdotool("mousemove", str(cx), str(cy), "click", "1")
        said = orca.wait_said(start, saying(name, value)) or orca.said(start)
        print("orca, a click on %s: %r" % (name, said), flush=True)
        check_field(said, "a click on %s" % name, name, ROLE, value)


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
