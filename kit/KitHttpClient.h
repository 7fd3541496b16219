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
#include <functional>
#include <memory>

struct KitHttpResult {
    fw::Text body;      // the body of any answer; empty on error, timeout or an empty body;
                        // "Exception" when the body could not be read
    int status = 0;     // the HTTP status; 0 when no answer came in time
    bool ended = false; // the request ended (answered or failed) before the wait did; only
                        // then may its body sink be read
    fw::Text failure;   // why no answer came (refused, timed out, too long, ...); empty
                        // when one came
};

struct KitHttpOptions {
    // A longer body ends the transfer at once, which then counts as failed (an empty
    // text). By default the most that a reply can carry through the request channel.
    int64_t maxBodyBytes = TicketChannel::kMaxBytes;
    // Takes the body as it arrives, on the transfer's own thread, instead of the result's
    // body; read it only once an answer came (status not 0).
    std::shared_ptr<fw::HttpBodySink> sink;
    // Which redirects the request follows: a request that carries a password keeps them to
    // its own scheme, host and port. A refused redirect fails the request.
    fw::HttpRedirects redirects = fw::HttpRedirects::Follow;
};

// Told of every request that got no answer, with its URL and the reason.
using KitHttpFailureReport = std::function<void(const fw::Text& url, const fw::Text& reason)>;

class KitHttpClient {
  public:
    // Empty form data sends a GET; anything else a form POST of exactly those bytes.
    static KitHttpResult Request(const fw::Text& url, const fw::Text& postData, int64_t timeoutSeconds,
                                 const KitHttpOptions& options = {});
    // Sets who is told of failed requests (none: nobody) and gives the one set before.
    static KitHttpFailureReport SetFailureReport(KitHttpFailureReport report);
};
