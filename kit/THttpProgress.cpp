/*
 * Runs the wait window of a blocking request. CreateControls0 starts a repeating one-second timer
 * and records the start time. Each tick counts a second and ends the wait once the request is done
 * or the timeout has passed, while ShowModalUnseen spins the event loop until the wait ends.
 * EndWait hides the window, clears waiting_ and turns the timer off, so a later ShowModalUnseen
 * returns at once. With fZuHttp unset, the request counts as done.
 */
#include "kit/THttpProgress.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Ticks.h"

#include <algorithm>

namespace {
constexpr int64_t kMicrosecondsPerSecond = 1000000;
} // namespace

std::shared_ptr<THttpProgress> THttpProgress::Create() {
    auto window = std::make_shared<THttpProgress>();
    window->Build();
    return window;
}

void THttpProgress::Layout() {
    WindowKind = Kind::Document;
    // A tiny, invisible window: the wait never puts anything on screen.
    SetSize(8, 8);
    MinWidth = 1, MinHeight = 1, MaxWidth = 32000, MaxHeight = 32000;
    SetTitle(fw::Text());
    CloseBox = true, MinimizeBox = false, MaximizeBox = false, FullScreenButton = false;
    Resizable = false;
    SetVisible(false);
}

void THttpProgress::CreateControls() {
    CreateControls0();
}

void THttpProgress::CreateControls0() {
    // Runs from the window's creation.
    secondTimer_ = &Add<fw::Timer>("SecondTimer", {.period = 1000, .mode = fw::Timer::Mode::Multiple});
    secondTimer_->Action = [this](fw::Timer& t) { SecondTimer_Action(t); };
    startedMicroseconds_ = fw::Microseconds();
}

bool THttpProgress::TimedOut() const {
    // Example: with fTimeout 5 the wait ends at the fifth tick or after 5,000,000 microseconds,
    // whichever comes first; the clock bound is at least one second.
    const int64_t seconds = std::max<int64_t>(fTimeout, 1);
    return fSecond >= fTimeout ||
           fw::Microseconds() - startedMicroseconds_ >= seconds * kMicrosecondsPerSecond;
}

void THttpProgress::SecondTimer_Action(fw::Timer&) {
    ++fSecond;
    // fSecond is incremented before the check, so the first tick already counts as one second.
    if (RequestDone() || TimedOut()) EndWait();
}

void THttpProgress::EndWait() {
    Hide();
    waiting_ = false;
    secondTimer_->SetMode(fw::Timer::Mode::Off);
}

void THttpProgress::ShowModalUnseen() {
    // Returns at once when the window is closed or the wait has already ended with the timer off.
    if (IsClosed() || secondTimer_->RunMode() == fw::Timer::Mode::Off) return;
    waiting_ = true;
    // The handled answer ends the wait as soon as the loop has dispatched it.
    fw::RunLoopUntil([this] { return !waiting_ || IsClosed() || RequestDone(); });
    // When the loop stopped because the request finished or the window closed, EndWait still has
    // to run to hide the window and stop the timer.
    if (waiting_) EndWait();
}
