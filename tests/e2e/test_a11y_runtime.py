"""TernvaleRT as a screen reader meets it: its control window, the feedback form and the box
that says how the feedback went, each control named and no internal name read out; the form
opens with the focus on its default button, OK, and its values, free text and buttons are
filled and pressed by keyboard alone: Tab and Shift+Tab exact reverses, Return and Down going
on through the values, each value's editor named by its field, Escape closing the form."""
import socket

from a11y_e2e import audit, focused, identifiers, wait_focus
from suite_e2e import PATIENCE, check, find, find_app, press_keys, text_of, wait_until, xdotool
from test_runtime_feedback import (TITLE, ResidentRuntime, click_at, dismiss_message, open_form, posted, press_ok,
                                   start_receiver)


def is_value_editor(ident):
    """The feedback form's values' editors: the first value's, and one made for each other value
    as it is reached."""
    return ident == "MyEditField" or (ident or "").startswith("ValueEdit")


def closed_port_url():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    url = "http://127.0.0.1:%d/feedback.php" % s.getsockname()[1]
    s.close()
    return url


def editor_on(form, name, text, what):
    """The keyboard is on a values' editor, named by the field it edits and holding its value."""
    def editor():
        ident = focused(form)
        return find(form, ident=ident) if is_value_editor(ident) else None

    got = wait_until(lambda: (e := editor()) is not None and e.name == name and text_of(e) == text, PATIENCE / 4)
    e = editor()
    check(got is not None, "%s: a value's editor has the focus, named %r holding %r (got %r: %r holding %r)"
          % (what, name, text, focused(form), e and e.name, e and text_of(e)))


def fill_form_by_keyboard(rt, app, receiver):
    """Shift+Tab from OK walks back through the values, last first, to the free text, Cancel and
    OK again: the exact reverse of Tab. Each value's editor is named by its field. Return stores a
    value and goes on to the next (from the last, to OK), Down goes on too, and what was typed is
    posted."""
    wid = open_form(rt, "FEEDBACK;T;Report;%s;;Name,Version,Build;" % receiver.url, 3)
    form = find(app, name=TITLE, showing=True)
    xdotool("windowfocus", "--sync", wid)
    wait_focus(form, "OKBtn", "the feedback form opened")
    for name in ("Build", "Version", "Name"):
        press_keys(wid, "shift+Tab")
        editor_on(form, name, "", "Shift+Tab back to %s" % name)
    for ident in ("FeedbackEdit", "CancelBtn", "OKBtn"):
        press_keys(wid, "shift+Tab")
        wait_focus(form, ident, "Shift+Tab back from the values")
    for ident in ("CancelBtn", "FeedbackEdit"):
        press_keys(wid, "Tab")
        wait_focus(form, ident, "Tab from OK")
    xdotool("type", "Fine")
    press_keys(wid, "Tab")
    editor_on(form, "Name", "", "Tab from the free text")
    xdotool("type", "Bob")
    press_keys(wid, "Return")
    editor_on(form, "Version", "", "Return on the first value")
    xdotool("type", "1.2")
    press_keys(wid, "Down")
    editor_on(form, "Build", "", "Down on the second value")
    xdotool("type", "7")
    press_keys(wid, "Return")
    wait_focus(form, "OKBtn", "Return on the last value")
    press_keys(wid, "shift+Tab")
    editor_on(form, "Build", "7", "Shift+Tab from OK after Return")
    press_keys(wid, "shift+Tab")
    editor_on(form, "Version", "1.2", "Shift+Tab to the value typed before")
    press_keys(wid, "Tab")
    editor_on(form, "Build", "7", "Tab again")
    press_keys(wid, "Tab")
    wait_focus(form, "OKBtn", "Tab from the last value")
    press_keys(wid, "Return")
    dismiss_message("Feedback Sent to Vendor")
    check(rt.reply() == "SUCCESS", "the keyboard's form is answered")
    body = [b for _, _, _, b in posted(receiver)]
    check(len(body) == 1 and "fieldvalues=Name%21Bob%7CVersion%211.2%7CBuild%217&feedback=Fine&" in body[0],
          "each value is posted as typed (got %r)" % body)

    # Down on the last value keeps the editor there, a click on a field's name gives the keyboard
    # to its value, and Escape closes the form as Cancel: nothing is posted, the request answered.
    wid = open_form(rt, "FEEDBACK;T;Report;%s;;Name,Version;" % receiver.url, 2)
    form = find(app, name=TITLE, showing=True)
    xdotool("windowfocus", "--sync", wid)
    wait_focus(form, "OKBtn", "the second form opened")
    press_keys(wid, "shift+Tab")
    editor_on(form, "Version", "", "Shift+Tab to the last value")
    xdotool("type", "9")
    press_keys(wid, "Down")
    editor_on(form, "Version", "9", "Down on the last value")
    press_keys(wid, "Tab")
    wait_focus(form, "OKBtn", "Tab from the last value")
    click_at(wid, 20 + 100, 20 + 12)
    editor_on(form, "Name", "", "a click on the first field's name")
    press_keys(wid, "Escape")
    check(rt.reply() == "SUCCESS", "Escape closes the form and the request is answered")
    check(posted(receiver) == [], "Escape posts nothing")


def main():
    receiver = start_receiver()
    rt = ResidentRuntime(receiver)
    try:
        check(rt.ask("WINDOWSHOWTITLE;Control Window") == "Done", "the control window is shown")
        app = find_app("TernvaleRT")  # in the tree once it shows a window
        control = find(app, role="frame", name="Control Window")
        check(control is not None, "the control window is on screen")
        audit(control, "the control window", identifiers(app))

        wid = open_form(rt, "FEEDBACK;T;Report;%s;;Topic,Version;" % closed_port_url(), 2)
        form = find(app, name=TITLE, showing=True)
        check(form is not None, "the feedback form is in the tree")
        audit(form, "the feedback form", identifiers(app))
        xdotool("windowfocus", "--sync", wid)
        wait_focus(form, "OKBtn", "the feedback form opened")
        press_ok(wid, 2)
        box = find(app, role="label", name="Feedback Submission Failed", showing=True)
        check(box is not None, "the outcome box is shown")
        while box.getRoleName() not in ("alert", "dialog"):
            box = box.parent
        audit(box, "the outcome box", identifiers(app))
        dismiss_message("Feedback Submission Failed")
        check(rt.reply() == "SUCCESS", "the request is answered")
        fill_form_by_keyboard(rt, app, receiver)
        print("PASS")
    finally:
        rt.quit()
        rt.cleanup()
        receiver.close()


if __name__ == "__main__":
    main()
