#pragma once
// The blocking HTTP requests and form data of the kit (see KitHttpClient for the status).
// A body longer than maxBodyBytes (by default the most a channel reply can carry) ends the
// transfer, which then gives the empty text like any failed request.
#include "framework/core/Text.h"
#include "kit/TicketChannel.h"

#include <cstdint>

namespace GlobalsZu {

fw::Text HttpGet(const fw::Text& url, int64_t timeoutSeconds,
                 int64_t maxBodyBytes = TicketChannel::kMaxBytes);
fw::Text HttpPost(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds,
                  int64_t maxBodyBytes = TicketChannel::kMaxBytes);
fw::Text HttpPostNew(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds,
                     int64_t maxBodyBytes = TicketChannel::kMaxBytes);
// Appends name=value (after "&" unless the form data is empty), both percent-encoded as
// application/x-www-form-urlencoded requires.
void PostDataAppend(fw::Text& formData, const fw::Text& name, const fw::Text& value);

} // namespace GlobalsZu
