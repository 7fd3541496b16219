#include "framework/x11clip/X11ManagerHooks.h"
#include <X11/Xlibint.h>

namespace x11manager {
namespace {

Reports* gReports = nullptr;
using Converter = Bool (*)(Display*, XEvent*, xEvent*);
Converter gConvertProperty = nullptr;

// Keeps the time of a change of our stamp property, and drops the event.
//
// This relies on Xlib's internals beyond its documented calls, as the clipboard reader's
// connection does: XESetWireToEvent replaces the function that turns a wire event of one type
// into an XEvent, and an XEvent it returns False for is dropped instead of queued.
Bool TakeProperty(Display* display, XEvent* event, xEvent* wire) {
    if (!gConvertProperty || !gConvertProperty(display, event, wire) || !gReports) return False;
    const XPropertyEvent& property = event->xproperty;
    if (property.window == gReports->window && property.atom == gReports->stamp && !property.send_event)
        gReports->stamped = property.time;
    return False;
}

// Every other event, sent by a client or reported by the server, is dropped unread: the
// selections need none of them (a conversion of one is left unanswered; it offers no content).
Bool DropEvent(Display*, XEvent*, xEvent*) {
    return False;
}

// An error is dropped: the request it answers did nothing, which the caller sees (no time came
// back, or the selection is not ours). One naming our window says the window is gone.
Bool DropError(Display*, XErrorEvent* error, xError*) {
    if (gReports && error->resourceid == gReports->window) gReports->refused = true;
    return False;
}

} // namespace

void Install(Display* display, Reports& reports) {
    gReports = &reports;
    // Event codes go up to 127: past LASTEvent, those of extensions, which a client may send too.
    for (int type = KeyPress; type < 128; ++type)
        if (type == PropertyNotify)
            gConvertProperty = XESetWireToEvent(display, type, TakeProperty);
        else if (type != GenericEvent)
            XESetWireToEvent(display, type, DropEvent);
    for (int code = BadRequest; code <= BadImplementation; ++code)
        XESetWireToError(display, code, DropError);
}

} // namespace x11manager
