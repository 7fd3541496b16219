#pragma once
// The one road of a request through the runtime, whatever carrier brought it: the
// arrival stops the no-activity timer, the dispatcher (or a carrier's own conversion)
// makes the reply, the carrier delivers it, and the answer is closed.
#include "framework/core/Text.h"
#include "kit/TicketChannel.h"
#include <functional>

class CarrierAnswer {
  public:
    // Puts the reply where the carrier's peer looks for it. The reply is handed over: a delivery
    // may move it on rather than copy it.
    using Delivery = std::function<void(fw::Text reply)>;
    // How an answer ends the run: unless keep-running is set, or always (the command line).
    enum class Closing { UnlessKeepRunning, Always };

    // Carries one request to its reply through Commands::DoValidation (which answers
    // "FAILED" for a handler that fails). A request moved in is not copied.
    static void Carry(fw::Text request, const Delivery& deliver,
                      Closing closing = Closing::UnlessKeepRunning);
    // The same road for a carrier's own conversion in place of the dispatcher. A reply that
    // cannot be made or delivered at all is reported and answered "FAILED".
    static void Carry(const std::function<fw::Text()>& answer, const Delivery& deliver,
                      Closing closing = Closing::UnlessKeepRunning);

    // "RESPONSE:" and the reply, as control files and the clipboard carry it back.
    static fw::Text Enveloped(const fw::Text& reply);
    // The same from a reply no longer needed, which is left empty: it is freed once enveloped.
    static fw::Text Enveloped(fw::Text&& reply);
    // True when the text begins with the envelope, ignoring letter case.
    static bool HasEnvelope(const fw::Text& text, const char* envelope);
    // The text after the envelope, unchanged.
    static fw::Text AfterEnvelope(const fw::Text& text, const char* envelope);
    // The same taken out of the text, which is left empty: a long request is not copied.
    static fw::Text TakeAfterEnvelope(fw::Text& text, const char* envelope);
    // Switches the no-activity timer off: a request arrived.
    static void RequestArrived();

  private:
    static void DeliverFailed(const Delivery& deliver, const char* why) noexcept;
    // Ends the run after the answer: the finished timer starts.
    static void Close(Closing closing);
};
