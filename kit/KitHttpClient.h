#pragma once
// The kit's blocking HTTP client: one worker thread sends the request, and an unseen
// modal wait window keeps the caller waiting, with the event loop running, until the
// answer has come or the timeout in seconds has passed (noticed on a one-second tick, so
// every call takes at least one tick). A request that times out is not cancelled.
// Main thread only.
#include "framework/core/Text.h"

#include <cstdint>

struct KitHttpResult {
    fw::Text body;  // the body of any answer; empty on error, timeout or an empty body;
                    // "Exception" when the body could not be read
    int status = 0; // the HTTP status; 0 when no answer came in time
};

class KitHttpClient {
  public:
    // Empty form data sends a GET; anything else a form POST of exactly those bytes.
    static KitHttpResult Request(const fw::Text& url, const fw::Text& postData, int64_t timeoutSeconds);
};
