#pragma once
// The kit's blocking HTTP client: one worker thread sends the request, and an unseen
// modal wait window keeps the caller waiting, with the event loop running, until the
// answer has come or the timeout in seconds has passed. The answer ends the wait at once;
// the timeout is noticed on a one-second tick (a timeout below 1 counts as 1) and bounds
// the whole exchange: a request still on its way then is stopped. Main thread only.
#include "framework/core/HttpBackend.h"
#include "framework/core/Text.h"
#include "kit/TicketChannel.h"

#include <cstdint>
#include <memory>

struct KitHttpResult {
    fw::Text body;      // the body of any answer; empty on error, timeout or an empty body;
                        // "Exception" when the body could not be read
    int status = 0;     // the HTTP status; 0 when no answer came in time
    bool ended = false; // the request ended (answered or failed) before the wait did; only
                        // then may its body sink be read
};

struct KitHttpOptions {
    // A longer body ends the transfer at once, which then counts as failed (an empty
    // text). By default the most that a reply can carry through the request channel.
    int64_t maxBodyBytes = TicketChannel::kMaxBytes;
    // Takes the body as it arrives, on the transfer's own thread, instead of the result's
    // body; read it only once an answer came (status not 0).
    std::shared_ptr<fw::HttpBodySink> sink;
};

class KitHttpClient {
  public:
    // Empty form data sends a GET; anything else a form POST of exactly those bytes.
    static KitHttpResult Request(const fw::Text& url, const fw::Text& postData, int64_t timeoutSeconds,
                                 const KitHttpOptions& options = {});
};
