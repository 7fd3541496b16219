#include "framework/x11clip/DisplayHooks.h"
// Last: Xlib's internal header defines min and max. It is included for the types of the wire
// event (xEvent) and error (xError) that the hooks set with XESetWireToEvent and XESetWireToError
// receive.
#include <X11/Xlibint.h>
#include <X11/extensions/Xfixes.h>
#undef min
#undef max

namespace fw::x11clip {

Connection* gConnection = nullptr;

namespace {

Bool (*gConvertEvent)(Display*, XEvent*, xEvent*) = nullptr;
Bool (*gConvertOwnershipEvent)(Display*, XEvent*, xEvent*) = nullptr;
Bool (*gConvertValueError)(Display*, XErrorEvent*, xError*) = nullptr;
Bool (*gConvertMatchError)(Display*, XErrorEvent*, xError*) = nullptr;

// A property is read in slices, and its owner (or any client) may replace it between two with a
// shorter one: the display server then refuses the next slice (BadValue, its start past the end),
// which Xlib's error handler would take as fatal and end the program with. On this reader's own
// connection that refusal is the read's failure alone (XGetWindowProperty returns no Success),
// never reported; any other error goes on as before. The hook (XESetWireToError) is per display
// and per error code, as Xlib calls it for every error it reads before its error handler.
Bool TakeReadError(Display* display, XErrorEvent* error, xError* wire) {
    if (error->request_code == X_GetProperty) return False;
    return gConvertValueError ? gConvertValueError(display, error, wire) : True;
}

// A rotation that keeps a piece on the display server (see ServerKeptSlices.h) is refused (BadMatch)
// when our property is gone, deleted by another client. On this reader's own connection that
// refusal marks the transfer's kept pieces as not its own (parkFailed), never reported; any other
// error goes on as before.
Bool TakeParkError(Display* display, XErrorEvent* error, xError* wire) {
    if (error->request_code == X_RotateProperties) {
        if (gConnection && error->serial >= gConnection->parkedSince) gConnection->parkFailed = true;
        return False;
    }
    return gConvertMatchError ? gConvertMatchError(display, error, wire) : True;
}

// Takes every PropertyNotify event as Xlib reads it, before it is queued: a new value of our
// property raises the flag, and no such event is ever kept.
//
// This relies on Xlib's internals beyond its documented calls: XESetWireToEvent replaces the
// function that turns a wire event of one type into an XEvent, and Xlib calls it from
// _XEnq as it reads events off the connection; an XEvent it returns False for is dropped
// instead of queued. The previous converter (Xlib's own) is still called first, so that the
// event's fields are filled in. The hook is per display and per event type, so it touches only
// this reader's own connection. An owner that replaces its piece
// without waiting sends them by the million; kept, they would grow Xlib's queue without
// bound, and a wait that took them one by one would never see its deadline.
Bool TakePropertyEvent(Display* display, XEvent* event, xEvent* wire) {
    if (!gConvertEvent(display, event, wire)) return False;
    const XPropertyEvent& property = event->xproperty;
    if (gConnection && property.window == gConnection->window && property.atom == gConnection->property &&
        property.state == PropertyNewValue)
        gConnection->announced = true;
    if (gConnection && property.window == gConnection->window && property.atom == gConnection->stamp)
        gConnection->ownershipTime = property.time;
    return False;
}

// Counts every report of a change of the clipboard's ownership as Xlib reads it (the same hook
// as TakePropertyEvent), and keeps the server's time of the last change; none is queued.
Bool TakeOwnershipEvent(Display* display, XEvent* event, xEvent* wire) {
    if (!gConnection) return False;
    ++gConnection->ownerships;
    if (gConvertOwnershipEvent && gConvertOwnershipEvent(display, event, wire))
        gConnection->ownershipTime =
            reinterpret_cast<XFixesSelectionNotifyEvent*>(event)->selection_timestamp;
    return False;
}

} // namespace

void HookConnection(Connection& c) {
    gConnection = &c;
    gConvertEvent = XESetWireToEvent(c.display, PropertyNotify, TakePropertyEvent);
    gConvertValueError = XESetWireToError(c.display, BadValue, TakeReadError);
    gConvertMatchError = XESetWireToError(c.display, BadMatch, TakeParkError);
}

void HookOwnershipReports(Connection& c, int eventType) {
    gConvertOwnershipEvent = XESetWireToEvent(c.display, eventType, TakeOwnershipEvent);
}

} // namespace fw::x11clip
