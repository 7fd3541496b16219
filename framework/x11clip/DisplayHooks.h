#pragma once
// The reader's hooks into the display library: what it does with the events and errors of its
// own connection before the library's own handling sees them.
#include "framework/x11clip/Connection.h"

namespace fw::x11clip {

// Takes over, on this connection alone, the refusal of a property slice (the read fails), the
// refusal of a rotation that keeps a piece (the transfer's kept pieces are not its own) and every
// PropertyNotify event (none is queued; see DisplayHooks.cpp).
void HookConnection(Connection& c);

// Takes over the display server's reports of a change of the clipboard's ownership (event type
// eventType): counted and timed, none queued.
void HookOwnershipReports(Connection& c, int eventType);

} // namespace fw::x11clip
