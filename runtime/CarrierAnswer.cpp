#include "runtime/CarrierAnswer.h"
#include "runtime/Commands.h"
#include "runtime/RuntimeFlags.h"
#include "runtime/ShutdownWindow.h"
#include <cstdio>
#include <exception>

fw::Text CarrierAnswer::Dispatch(const fw::Text& request) {
    return Guard([&request] { return Commands::DoValidation(request); });
}

fw::Text CarrierAnswer::Guard(const std::function<fw::Text()>& handler) {
    try {
        return handler();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "TernvaleRT: request failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "TernvaleRT: request failed\n");
    }
    return fw::Text("FAILED");
}

void CarrierAnswer::Close() {
    if (TicketModule::fKeepRunning) return;
    ShutdownWindow::Shared()->FinishedTimer().SetMode(fw::Timer::Mode::Single);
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
    ShutdownWindow::Shared()->NoActivityTimer().SetMode(fw::Timer::Mode::Off);
}
