#include "runtime/RuntimeLife.h"
#include "runtime/ClipboardCarrierRole.h"

#include "framework/core/Application.h"
#include "kit/KitDebugLog.h"

namespace {

// Marks a scan as running for its length, and as over on every way out; then runs what
// was put off until the scan's end.
class ScanHold {
  public:
    ScanHold(bool& flag, std::function<void()> after) : flag_(flag), after_(std::move(after)) {
        flag_ = true;
    }
    ~ScanHold() {
        flag_ = false;
        after_();
    }
    ScanHold(const ScanHold&) = delete;
    ScanHold& operator=(const ScanHold&) = delete;

  private:
    bool& flag_;
    std::function<void()> after_;
};

void QuitRuntime() {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}

} // namespace

RuntimeLife::RuntimeLife() {
    SetUp(finishedTimer_, 100, fw::Timer::Mode::Off, &RuntimeLife::FinishedTimer_Action);
    SetUp(appleEventTimer_, 200, fw::Timer::Mode::Multiple, &RuntimeLife::AppleEventTimer_Action);
    SetUp(noActivityTimer_, 120000, fw::Timer::Mode::Single, &RuntimeLife::NoActivityTimer_Action);
    SetUp(scannerTimer_, 1000, fw::Timer::Mode::Off, &RuntimeLife::ClipOrControlScannerTimer_Action);
}

// Never destroyed: the timers stay valid for whatever runs while the process exits.
RuntimeLife& RuntimeLife::Shared() {
    static RuntimeLife* const life = new RuntimeLife();
    return *life;
}

void RuntimeLife::SetUp(fw::Timer& timer, int period, fw::Timer::Mode mode,
                        void (RuntimeLife::*action)(fw::Timer&)) {
    timer.Action = [this, action](fw::Timer& t) { (this->*action)(t); };
    timer.ApplyDesign({.period = period, .mode = mode});
}

void RuntimeLife::Reset() {
    keepRunning_ = false;
    finishing_ = false;
    polling_ = false;
    pollPath_ = fw::Text();
}

void RuntimeLife::ServeUntilQuit() {
    keepRunning_ = true;
    scannerTimer_.SetMode(fw::Timer::Mode::Multiple);
}

void RuntimeLife::ControlWindowClosed() {
    if (closingQuits_) QuitRuntime();
}

void RuntimeLife::RequestArrived() {
    noActivityTimer_.SetMode(fw::Timer::Mode::Off);
}

void RuntimeLife::FinishAfterAnswer() {
    finishing_ = true;
    finishedTimer_.SetMode(fw::Timer::Mode::Single);
}

void RuntimeLife::StartPolling(const fw::Text& path) {
    pollPath_ = path;
    polling_ = true;
}

void RuntimeLife::ScanCarriers() {
    if (!scan_ || scanning_) return;
    ScanHold hold(scanning_, [this] {
        if (!quitAfterScan_) return;
        quitAfterScan_ = false;
        finishedTimer_.SetMode(fw::Timer::Mode::Single);
    });
    scan_();
}

// A request still in flight (a scan waiting for the web, say) is answered first: the
// finished timer starts again once that scan is over.
void RuntimeLife::FinishedTimer_Action(fw::Timer&) {
    if (scanning_) {
        quitAfterScan_ = true;
        return;
    }
    ViewConst::DebugConsole("Finished Timer - Quit");
    QuitRuntime();
}

// A firing inside a running scan (the clipboard and some handlers wait in a nested loop)
// does nothing at all, so the first scan's "RUNUNTILQUIT" is still served every 200 ms.
void RuntimeLife::AppleEventTimer_Action(fw::Timer& timer) {
    if (scanning_) return;
    if (keepRunning_) {
        ScanCarriers();
        return;
    }
    timer.SetMode(fw::Timer::Mode::Off);
    // No scan comes on its own any more: the clipboard's requests go to another runtime on the
    // display, which takes the role over. A runtime that is finishing lets it go with its
    // connection as it ends, without the round trips of a release on its way out.
    if (scannerTimer_.RunMode() == fw::Timer::Mode::Off && !finishing_) ClipboardCarrierRole::Release();
}

void RuntimeLife::NoActivityTimer_Action(fw::Timer&) {
    ViewConst::DebugConsole("No Activity Timeout - Quit");
    QuitRuntime();
}

// Once an answer has started the finished timer, the runtime is ending: a scan started now
// (its clipboard reads may take seconds) would only hold the end up.
void RuntimeLife::ClipOrControlScannerTimer_Action(fw::Timer&) {
    if (finishing_) return;
    ScanCarriers();
}
