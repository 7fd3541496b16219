#pragma once
// The request channel between the runtime and its peers (the console among them): the
// envelopes around a request and its reply, the shared folder and its control file, and
// the checks a file of the channel must pass before it is read. Shared by both sides so
// that neither can drift from the other.
#include "framework/core/FileOps.h"
#include <cstdint>

namespace TicketChannel {

// A request in a control file, a poll file or on the clipboard.
inline constexpr const char* kRequest = "REQUEST:";
// A reply written back through the same carrier.
inline constexpr const char* kResponse = "RESPONSE:";
// A request in the local control file beside the runtime; its reply goes back alone.
inline constexpr const char* kRequestFile = "REQUESTFILE:";
// A control file that names the poll file to wait on.
inline constexpr const char* kPollForCommand = "POLLFORCOMMAND:";

// The shared folder (open to every user, sticky) and the control file in it.
inline constexpr const char* kSharedFolder = "/var/ticket";
inline constexpr const char* kControlFileName = "Control.data";

// A control, poll or response file larger than this is not read.
inline constexpr int64_t kMaxBytes = 16 * 1024 * 1024;

// How a file of the channel is read: never through a symbolic link (in any folder of its
// path either), only a regular file with one name (no hard link), owned by this user (or
// root), of at most kMaxBytes. Anything else is refused and left untouched.
inline fw::CarefulReadOptions ControlFileChecks() {
    fw::CarefulReadOptions options;
    options.noFollow = true;
    options.noLinkInPath = true;
    options.requireRegular = true;
    options.requireOwnUser = true;
    options.requireSingleLink = true;
    options.maxBytes = kMaxBytes;
    return options;
}

} // namespace TicketChannel
