"""A clipboard manager for the tests, on the display in DISPLAY.

    clipboard_manager.py keep|silent FOLDER

It owns CLIPBOARD_MANAGER and then writes FOLDER/ready. When a program asks it to keep the
clipboard (SAVE_TARGETS), it writes FOLDER/asked; with "keep" it then does what a manager does:
it fetches the clipboard's text from its owner (a large one in pieces), takes the clipboard over,
answers the program, writes the text to FOLDER/kept and serves that text to whoever asks. With
"silent" it never answers. It ends when FOLDER/stop appears, or after two minutes."""
import os
import select
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

mode, folder = sys.argv[1], sys.argv[2]
d = display.Display()
win = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
MANAGER, SAVE, CLIPBOARD, UTF8, TARGETS, KEPT, INCR = (
    d.intern_atom(name) for name in ("CLIPBOARD_MANAGER", "SAVE_TARGETS", "CLIPBOARD", "UTF8_STRING", "TARGETS",
                                     "KEPT", "INCR"))


def mark(name, data=b""):
    with open(os.path.join(folder, name + ".writing"), "wb") as f:
        f.write(data)
    os.replace(os.path.join(folder, name + ".writing"), os.path.join(folder, name))


def answer(request, prop):
    request.requestor.send_event(event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                       selection=request.selection, target=request.target,
                                                       property=prop), event_mask=0)
    d.flush()


win.set_selection_owner(MANAGER, X.CurrentTime)
d.flush()
mark("ready")
kept = None
hand_over = None  # the program's SAVE_TARGETS request while its text is fetched
pieces = None  # the pieces of a text that comes in pieces


def keep(text):
    """Takes the clipboard over with the fetched text and answers the program."""
    global kept, hand_over, pieces
    kept, pieces = text, None
    win.set_selection_owner(CLIPBOARD, X.CurrentTime)
    answer(hand_over, hand_over.property or SAVE)
    hand_over = None
    mark("kept", kept)


end = time.time() + 120
while time.time() < end and not os.path.exists(os.path.join(folder, "stop")):
    if not d.pending_events():
        select.select([d], [], [], 0.05)
        continue
    e = d.next_event()
    if e.type == X.SelectionRequest and e.selection == MANAGER and e.target == SAVE:
        mark("asked")
        if mode == "keep":
            hand_over = e
            win.convert_selection(CLIPBOARD, UTF8, KEPT, X.CurrentTime)
            d.flush()
    elif e.type == X.SelectionNotify and e.selection == CLIPBOARD and hand_over is not None:
        data = win.get_full_property(KEPT, X.AnyPropertyType) if e.property != X.NONE else None
        if data and data.property_type == INCR:
            # A large text comes in pieces: each is asked for by deleting the one before.
            pieces = []
            win.delete_property(KEPT)
            d.flush()
            continue
        keep(bytes(data.value) if data else b"")
    elif (e.type == X.PropertyNotify and e.atom == KEPT and e.state == X.PropertyNewValue and pieces is not None
          and hand_over is not None):
        data = win.get_full_property(KEPT, X.AnyPropertyType)
        win.delete_property(KEPT)
        d.flush()
        if data and len(data.value):
            pieces.append(bytes(data.value))
        else:
            keep(b"".join(pieces))
    elif e.type == X.SelectionRequest and e.selection == CLIPBOARD and kept is not None:
        prop = e.property or e.target
        if e.target == TARGETS:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [TARGETS, UTF8])
        elif e.target == UTF8:
            e.requestor.change_property(prop, UTF8, 8, kept)
        else:
            prop = X.NONE
        answer(e, prop)
