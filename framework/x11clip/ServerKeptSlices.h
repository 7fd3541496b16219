#pragma once
// The pieces of a transfer kept on the display server: past the first bytes the caller looks at,
// each piece is moved by a rotation from our property to a slot (another property of our window)
// instead of being received, and read in only when the transfer has ended within its bound. A
// transfer found past its bound was then never received: its slots are emptied.
#include "framework/x11clip/Connection.h"

namespace fw::x11clip {

// Names the slots and makes room for their records, once, at connection (see ServerKeptSlices.cpp).
// A connection without them reads every piece as it comes.
void MakeSlots(Connection& c);

// The bytes the kept pieces take once read (see HeldBytes).
size_t ParkedBytes(const Connection& c);

// Drops the pieces kept on the display server, their slots emptied (one-way requests, no round trip).
void DropParked(Connection& c);

// Reads the kept pieces in their order, appended to bytes, and empties their slots. False when one is not
// what was kept (the server refused a rotation, or another client changed a slot): the transfer's
// content is then not known. Memory running out throws std::bad_alloc, as Take does.
bool Unpark(Connection& c, std::string& bytes);

// Keeps the announced piece on the display server instead of reading it, before anything of it is
// known: the caller then asks for the next at once, and looks at this one in its slot (Peek) while
// the owner writes the next, then records what it holds (Parked). When every slot holds a piece,
// those are read in first. None when they cannot be; else the piece's slot.
Atom Park(Connection& c, std::string& bytes);
// Records what the last piece kept holds, as its slot was found.
void Parked(Connection& c, const PropertyInfo& piece);
// Forgets the last piece kept, whose move the server refused (our property was gone): nothing was
// moved, and what the other slots hold is the transfer's still.
void Unparked(Connection& c);

} // namespace fw::x11clip
