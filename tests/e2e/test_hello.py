"""Hello in a real window: title, content size, counting label, Ctrl+Q and the close box."""
from suite_e2e import (check, extents, find, find_all, find_app, press_keys, staged, start, wait_exit, wait_until,
                       window_id, close_window)


def run_until_ctrl_q():
    proc = start(staged("Hello"))
    app = find_app("Hello")
    check(app is not None, "Hello appears in the accessibility tree")
    frame = find(app, role="frame", name="Hello")
    check(frame is not None, "the window is titled Hello")
    content = find(frame, description="content")
    check(content is not None and extents(content)[2:] == (414, 111), "the content area is 414 by 111")
    title = find(frame, role="label", name="Hello World!")
    check(title is not None, "the label shows Hello World!")
    count = find(frame, role="label", description="CountLabel")
    check(count is not None, "the count label is there")
    first = wait_until(lambda: count.name if count.name.isdigit() and int(count.name) >= 1 else None)
    check(first is not None, "the count label counts the seconds (%r)" % count.name)
    check(wait_until(lambda: count.name.isdigit() and int(count.name) > int(first)) is not None,
          "and goes on counting (%r after %s)" % (count.name, first))
    edit_items = [n for n in find_all(frame, "menu item") if n.name in ("Cut", "Copy", "Paste", "Delete", "Select All", "Undo")]
    check(len(edit_items) == 6, "the Edit menu holds its six items")
    wid = window_id("Hello", proc.pid)
    check(wid is not None, "the window is on screen")
    press_keys(wid, "ctrl+q")
    code = wait_exit(proc)
    check(code == 0, "Ctrl+Q quits with exit code 0 (got %r)" % code)


def run_until_close_box():
    proc = start(staged("Hello"), a11y=False)
    wid = window_id("Hello", proc.pid)
    check(wid is not None, "Hello shows its window again")
    close_window(wid)
    code = wait_exit(proc)
    check(code == 0, "the close box quits with exit code 0 (got %r)" % code)


if __name__ == "__main__":
    run_until_ctrl_q()
    run_until_close_box()
