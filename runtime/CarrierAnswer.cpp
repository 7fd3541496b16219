#include "runtime/CarrierAnswer.h"
#include "runtime/Commands.h"
#include "runtime/RuntimeLife.h"

void CarrierAnswer::Carry(const fw::Text& request, const Delivery& deliver, Closing closing) {
    Carry([&request] { return Commands::DoValidation(request); }, deliver, closing);
}

void CarrierAnswer::Carry(const std::function<fw::Text()>& answer, const Delivery& deliver, Closing closing) {
    RequestArrived();
    deliver(answer());
    Close(closing);
}

fw::Text CarrierAnswer::Enveloped(const fw::Text& reply) {
    return fw::Text(TicketChannel::kResponse) + reply;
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

void CarrierAnswer::RequestArrived() {
    RuntimeLife::Shared().RequestArrived();
}
