#pragma once
// Poll mode: after a "POLLFORCOMMAND:" control file the runtime waits for a request in
// the poll file that it named.
#include "framework/core/Text.h"

namespace Commands {

// Checks the poll file (RuntimeLife::PollPath) every 10 ticks, with no time
// limit and without returning to the event loop, until it holds "REQUEST:" and a request
// (any letter case); then empties the clipboard text and returns the request. The poll
// file is read like the shared control file (no link, a regular file of ours, at most
// 16 MiB); an empty one is left in place.
fw::Text PollForCommand();

} // namespace Commands
