#pragma once
// What every carrier does around the dispatcher: hand the request over, answer "FAILED"
// when the handler fails, and close the answer.
#include "framework/core/Text.h"
#include <functional>

class CarrierAnswer {
  public:
    // Commands::DoValidation for one request; an exception from a handler is reported on
    // standard error and answered "FAILED", so the caller still gets a reply.
    static fw::Text Dispatch(const fw::Text& request);
    // The same protection for any handler.
    static fw::Text Guard(const std::function<fw::Text()>& handler);
    // True when the text begins with the envelope, ignoring letter case.
    static bool HasEnvelope(const fw::Text& text, const char* envelope);
    // The text after the envelope, unchanged.
    static fw::Text AfterEnvelope(const fw::Text& text, const char* envelope);
    // Switches the no-activity timer off: a request arrived.
    static void RequestArrived();
    // Closing an answer: unless keep-running is set, the finished timer starts.
    static void Close();
};
