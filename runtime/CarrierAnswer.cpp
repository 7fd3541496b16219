#include "runtime/CarrierAnswer.h"
#include "runtime/Commands.h"
#include "runtime/ProblemReport.h"
#include "runtime/RuntimeLife.h"
#include <exception>
#include <utility>

namespace {
const char* const kFailed = "FAILED";
}

void CarrierAnswer::Carry(fw::Text request, const Delivery& deliver, Closing closing) {
    Carry([&request] { return Commands::DoValidation(std::move(request)); }, deliver, closing);
}

void CarrierAnswer::Carry(const std::function<fw::Text()>& answer, const Delivery& deliver, Closing closing) {
    RequestArrived();
    // Every carrier gets a reply. The dispatcher answers "FAILED" for a keyword that fails;
    // what fails around it (memory running out while a long request is trimmed, a reply is
    // enciphered or enveloped) is answered the same way here, since the request may be gone
    // from its control file by now.
    try {
        deliver(answer());
    } catch (const std::exception& e) {
        DeliverFailed(deliver, e.what());
    }
    Close(closing);
}

// "FAILED" needs next to no memory, so it can still be delivered when the reply could not be made;
// should that fail too, the request is said to be unanswered.
void CarrierAnswer::DeliverFailed(const Delivery& deliver, const char* why) noexcept {
    const char* said = "Request answered FAILED: ";
    try {
        deliver(fw::Text(kFailed));
    } catch (const std::exception&) {
        said = "Request not answered: ";
    }
    ReportProblem(said, why);
}

fw::Text CarrierAnswer::Enveloped(const fw::Text& reply) {
    return fw::Text(TicketChannel::kResponse) + reply;
}

fw::Text CarrierAnswer::Enveloped(fw::Text&& reply) {
    const fw::Text taken = std::move(reply);
    return Enveloped(taken);
}

void CarrierAnswer::Close(Closing closing) {
    RuntimeLife& life = RuntimeLife::Shared();
    if (closing == Closing::UnlessKeepRunning && life.KeepRunning()) return;
    life.FinishAfterAnswer();
    Security::MyProcessToTop();
}

bool CarrierAnswer::HasEnvelope(const fw::Text& text, const char* envelope) {
    const fw::Text mark(envelope);
    return text.Left(mark.Length()).EqualsIgnoreCase(mark);
}

fw::Text CarrierAnswer::AfterEnvelope(const fw::Text& text, const char* envelope) {
    return text.Mid(fw::Text(envelope).Length() + 1);
}

fw::Text CarrierAnswer::TakeAfterEnvelope(fw::Text& text, const char* envelope) {
    return std::exchange(text, fw::Text()).Mid(fw::Text(envelope).Length() + 1);
}

void CarrierAnswer::RequestArrived() {
    RuntimeLife::Shared().RequestArrived();
}
