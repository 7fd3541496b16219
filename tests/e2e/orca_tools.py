"""What orca says in a builder tool from a fresh start: each text field named, with its role and
value, on the first Tab walk and after the caret moved, and the About box's web link reached by
Tab, read as a link and opened by Return and Space."""
from a11y_e2e import box_window
from orca_speech import Orca, activate, arrival, check_field, words
from suite_e2e import check, press_keys, type_text, wait_until
from tools_e2e import tool_test

# The first Tab stops of each tool, in Tab order from the record popup: (name, role, value on a
# fresh start) of each text field, None for a stop that is no text field.
RECORD = ("Rename Record", "text", "Unused-1")
FIRST_WALK = {
    "Galdeck": [RECORD, None, ("Source Folder:", "text", None), ("Executable Path:", "text", None),
                ("Output Folder:", "text", None)],
    "Sarnfold": [RECORD, None, ("Source Folder:", "text", None), ("Application:", "text", None),
                 ("Output Folder:", "text", None)],
}


def first_walk(orca, tool):
    """Tab from the record popup, which has the focus as the window opens, through the fields."""
    for step, field in enumerate(FIRST_WALK[tool.program], 1):
        said = arrival(orca, tool.wid, "Tab")
        print("orca, Tab %d: %r" % (step, said), flush=True)
        if field:
            check_field(said, "%s, Tab %d" % (tool.program, step), *field)


def after_caret_move(orca, tool):
    """Typed text, the caret moved, away and back: the field is named again with what it holds."""
    for _ in FIRST_WALK[tool.program][2:]:
        arrival(orca, tool.wid, "shift+Tab")
    said = arrival(orca, tool.wid, "shift+Tab")
    check_field(said, "%s: back to the first field" % tool.program, *RECORD)
    type_text(tool.wid, "MyApp")
    check(wait_until(lambda: tool.text("RecordEdit") == "MyApp") is not None, "MyApp is typed")
    arrival(orca, tool.wid, "Home")
    arrival(orca, tool.wid, "Tab")
    said = arrival(orca, tool.wid, "shift+Tab")
    print("orca, back after the caret moved: %r" % said, flush=True)
    check_field(said, "%s: back after the caret moved" % tool.program, "Rename Record", "text", "MyApp")


def category(orca, tool):
    """Galdeck's editable Category box, reached by Shift+Tab from the radio button after it: named
    "Category" once, never after its choice, with its choice said as its value. (orca says the
    role twice: once for the box around the entry as the focus enters it, once for the entry.)"""
    start = orca.mark()
    tool.control("AppDirFolderRadio").queryComponent().grabFocus()
    orca.wait_said(start, lambda got: bool(got))
    said = arrival(orca, tool.wid, "shift+Tab")
    print("orca, Shift+Tab to Category: %r" % said, flush=True)
    text = " | ".join(said)
    check(words(text, "Category") == 1 and "AudioVideo editable" not in text and "AudioVideo" in text,
          "Category is named once, never after its choice, and its choice said (said %r)" % text)


def about_link(orca, tool, sandbox):
    """The About box's link is the third Tab stop (after OK and Feedback), said as a link with its
    text; Return and Space open the site."""
    # orca may read the box before it is found on screen, so its speech is taken from the keys on.
    start = orca.mark()
    press_keys(tool.wid, "alt+f")  # File opens with About selected
    press_keys(tool.wid, "Return")
    box = box_window(tool.proc.pid, tool.wid, "^About %s$" % tool.program)
    check(box is not None, "%s: the About box is on screen" % tool.program)
    said = orca.wait_said(start, lambda got: "OK push button." in got) or activate(orca, box, "OK push button.")
    print("orca, the About box: %r" % said, flush=True)
    check("OK push button." in said, "%s: the About box is read with the keyboard on OK" % tool.program)
    print("orca, Tab: %r" % arrival(orca, box, "Tab"), flush=True)
    said = arrival(orca, box, "Tab")
    print("orca, Tab: %r" % said, flush=True)
    text = " | ".join(said)
    check("www.brackwell.example link" in text,
          "%s: Tab reaches the About box's link, said as a link with its text (said %r)" % (tool.program, text))
    press_keys(box, "Return")
    check(sandbox.opened(1) == ["https://www.brackwell.example"], "%s: Return opens the site" % tool.program)
    press_keys(box, "space")
    check(sandbox.opened(2)[1:] == ["https://www.brackwell.example"], "%s: Space opens it too" % tool.program)
    press_keys(box, "Escape")


def main(program):
    with tool_test(program) as sandbox:
        tool = sandbox.start()
        orca = Orca(sandbox.folder("orca"))
        try:
            print("orca, the window: %r" % activate(orca, tool.wid), flush=True)
            first_walk(orca, tool)
            after_caret_move(orca, tool)
            if program == "Galdeck":
                category(orca, tool)
            about_link(orca, tool, sandbox)
        finally:
            orca.stop()
