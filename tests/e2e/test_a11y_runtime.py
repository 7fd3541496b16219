"""TernvaleRT as a screen reader meets it: its control window, the feedback form and the box
that says how the feedback went, each control named and no internal name read out; the form
opens with the focus on its default button, OK, and its values, free text and buttons are
filled and pressed by keyboard alone, Tab leaving each of them."""
import socket

from a11y_e2e import audit, identifiers, wait_focus
from suite_e2e import check, find, find_app, press_keys, text_of, wait_until, xdotool
from test_runtime_feedback import (TITLE, ResidentRuntime, dismiss_message, open_form, posted, press_ok,
                                   start_receiver)


def closed_port_url():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    url = "http://127.0.0.1:%d/feedback.php" % s.getsockname()[1]
    s.close()
    return url


def fill_form_by_keyboard(rt, app, receiver):
    """Tab goes OK, Cancel, the free text (where it types no tab), each value in turn, and from
    the last value back to OK; what was typed is posted."""
    wid = open_form(rt, "FEEDBACK;T;Report;%s;;Topic,Version;" % receiver.url, 2)
    form = find(app, name=TITLE, showing=True)
    xdotool("windowfocus", "--sync", wid)
    wait_focus(form, "OKBtn", "the feedback form opened")
    editor = find(form, ident="MyEditField")
    steps = (("CancelBtn", None), ("FeedbackEdit", "Fine"), ("MyEditField", "Login"), ("MyEditField", "2.1"),
             ("OKBtn", None))
    for ident, typed in steps:
        press_keys(wid, "Tab")
        wait_focus(form, ident, "Tab on (typed so far: %r)" % [t for _, t in steps])
        if typed:
            xdotool("type", typed)
            target = editor if ident == "MyEditField" else find(form, ident=ident)
            check(wait_until(lambda: text_of(target) == typed) is not None,
                  "%s holds %r (got %r)" % (ident, typed, text_of(target)))
    # Up from the first value keeps the editor there: it is the keyboard's only way to the values.
    press_keys(wid, "Tab", "Tab", "Tab", "Up", "Up")
    wait_focus(form, "MyEditField", "Tab round to the first value, then Up")
    check(wait_until(lambda: text_of(editor) == "Login") is not None, "the editor stays on the first value")
    press_keys(wid, "Tab")
    check(wait_until(lambda: text_of(editor) == "2.1") is not None, "Tab goes on to the second value")
    press_keys(wid, "Tab")
    wait_focus(form, "OKBtn", "Tab from the last value")
    press_keys(wid, "Return")
    dismiss_message("Feedback Sent to Vendor")
    check(rt.reply() == "SUCCESS", "the keyboard's form is answered")
    body = [b for _, _, _, b in posted(receiver)]
    check(len(body) == 1 and "fieldvalues=Topic%21Login%7CVersion%212.1&feedback=Fine&" in body[0],
          "the values and text typed are posted (got %r)" % body)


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
