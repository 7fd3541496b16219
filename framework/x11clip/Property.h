#pragma once
// The window that receives the owner's answers, and its property: waiting for an answer or a
// piece, looking at a property's length before its content, and reading it in slices.
#include "framework/x11clip/Connection.h"
#include <X11/Xlib.h>

namespace fw::x11clip {

// Makes the window that receives the answers, in place of the one before (if any); the pieces
// kept on its properties go with it.
void NewWindow(Connection& c);

// Reports the window's property changes (on) or not (off); see NewWindow in Property.cpp.
void ListenForPieces(Connection& c, bool on);

// Waits for an event of the given type on our window, until the deadline, which is looked at
// on every event.
bool WaitFor(Connection& c, int type, XEvent& event, int64_t deadline);

// Waits until a new value of our property is announced, until the deadline; the property's
// changes are reported meanwhile, and no longer once it returns.
bool WaitForNewValue(Connection& c, int64_t deadline);

// The property's type, format and length, without its content (our property, or another of our
// window's).
bool Peek(Connection& c, PropertyInfo& info);
bool Peek(Connection& c, Atom property, PropertyInfo& info);

// The piece announced on our window, as Peek gives it (type None: no piece yet; see
// Property.cpp for a piece announced and already gone).
bool PeekPiece(Connection& c, PropertyInfo& piece);

// The bytes that a property's items take once read: Xlib gives 32-bit items as the
// client's longs and 16-bit items as its shorts.
unsigned long HeldBytes(const PropertyInfo& info);

// True when the property, read, would take what is held past the bound.
bool OverBound(const PropertyInfo& info, size_t held, size_t maxBytes);

// Reads the property whole, in slices, appended to bytes, and deletes it when asked (see
// Property.cpp). False when it is not the content info found; memory running out throws
// std::bad_alloc.
bool Take(Connection& c, Atom property, const PropertyInfo& info, std::string& bytes, bool remove);

// The size an incremental transfer announces (a lower bound of its length), 0 when none.
unsigned long AnnouncedSize(Connection& c);

// False when the caller's look at the first bytes of the property stops the read there (those
// bytes are then kept in c.cutHead). Only those bytes are asked for, however long it is.
bool HeadWanted(Connection& c, const Bounds& bounds, const PropertyInfo& info);

// Asks the owner for the next piece of an incremental transfer by deleting the property,
// with the property's changes reported from before the deletion, so that no piece written
// after it goes unannounced.
void AskNextPiece(Connection& c);

} // namespace fw::x11clip
