#pragma once
// The longest reply body that each service request accepts. A longer body ends the
// transfer at once and counts as a failed request.
#include "kit/TicketChannel.h"

#include <cstdint>

namespace ReplyLimits {

// What a reply can pass on through the request channel: a web page, a mailbox, a cloud
// folder's index.
inline constexpr int64_t kChannel = TicketChannel::kMaxBytes;
// The short answers: an IP address, the time, a cloud command's status word, the
// feedback receiver's verdict.
inline constexpr int64_t kShort = 64 * 1024;

} // namespace ReplyLimits
