#pragma once
// The transfer of one text: the owner is asked to convert the clipboard into our window's
// property, and its answer is read whole or in pieces.
//
//  Ask ─ no answer in time ─────────────────────────────▶ OWNER_STALLED (window replaced)
//   │
//   ├─ one property ─ past the bound ───────────────────▶ TOO_LARGE
//   │                 first bytes stop the look ─────────▶ CUT
//   │                 else read in slices ───────────────▶ READ
//   │
//   └─ in pieces (INCR) ─ announced size past the bound ─▶ drain ─▶ OWNER_STALLED
//        │
//        ▼       ┌─────────────── ask for the next piece (delete the property) ◀──┐
//      wait for a piece                                                           │
//        ├─ late ────────────────────────────────▶ drain ─▶ OWNER_STALLED         │
//        ├─ past the bound (here + kept) ────────▶ drain ─▶ OWNER_STALLED         │
//        ├─ first bytes stop the look ───────────▶ drain ─▶ CUT                   │
//        ├─ memory runs out ─────────────────────▶ drain ─▶ NO_MEMORY             │
//        ├─ empty piece ─ read the kept pieces in ──────────▶ READ (NONE if changed)
//        ├─ within the first bytes the caller looks at: received ────────────────┤
//        └─ past them: kept on the display server (ServerKeptSlices.h) ──────────────┘
//
// A piece kept on the server is moved there and the next asked for before it is looked at (its
// length, an empty end, the bound), so that the owner writes the next while we look; a piece gone
// before it was moved is not kept, and the next awaited.
//
// Drain (Drain.h): the rest is asked for and dropped unread until its empty piece or 10 s; while
// it lasts, the same owner under the same ownership is not asked (OWNER_STALLED). A read ends at
// its caller's deadline (or a second), plus what the bytes it received earn.
#include "framework/x11clip/Connection.h"

namespace fw::x11clip {

// Asks the owner to convert the selection to the target, and reads the answer when it holds at
// most bounds.maxBytes; an FW_CLIP_ status. info is the answer's type and format.
int Ask(Connection& c, Atom target, const Bounds& bounds, PropertyInfo& info, std::string& bytes);

} // namespace fw::x11clip
