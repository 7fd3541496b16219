#pragma once
// The drain: the rest of a transfer in pieces given up after it started (whatever gave it up: the
// caller's look, the bound, the pace, memory running out) is asked for piece by piece and dropped
// unread, so that an owner serving one reader at a time is freed. It goes on between reads, at
// the start of the next read, and, when the program ends, in a child process of its own.
#include "framework/x11clip/Connection.h"

namespace fw::x11clip {

// Leaves the rest of the transfer under way to the drain; FW_CLIP_CUT. nextAsked: its next piece
// was asked for already, and is not asked for again (a piece written since, maybe the empty one
// that ends the transfer, would be dropped unseen, and the drain would wait for an end that came).
int StartDraining(Connection& c, bool nextAsked = false);

// The transfer being drained is given up for good (the owner may then wait for good).
void StopDraining(Connection& c);

// Drops the announced piece of the transfer being drained, unread, and asks for the next;
// an empty piece ends the drain, and so does its time running out.
void DrainPiece(Connection& c);

// Drains the transfer being drained until it ends or the deadline (or its own time runs out).
void DrainUntil(Connection& c, int64_t deadline);

// Takes what arrived on the reader's connection, a piece of the transfer being drained included.
void DrainArrived();

// Before the program ends: a transfer still being drained is handed to a child process (see
// Drain.cpp), or else drained here until waitMs after it was given up at most.
void HandOverDrain(long waitMs);

} // namespace fw::x11clip
