#include "kit/THttpProgress.h"

#include "framework/core/EventLoop.h"

std::shared_ptr<THttpProgress> THttpProgress::Create() {
    auto window = std::make_shared<THttpProgress>();
    window->Build();
    return window;
}

void THttpProgress::Layout() {
    WindowKind = Kind::Document;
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
}

void THttpProgress::SecondTimer_Action(fw::Timer& timer) {
    ++fSecond;
    if (!fZuHttp || fZuHttp->fDone || fSecond >= fTimeout) {
        Hide();
        waiting_ = false;
        timer.SetMode(fw::Timer::Mode::Off);
    }
}

void THttpProgress::ShowModalUnseen() {
    if (IsClosed() || secondTimer_->RunMode() == fw::Timer::Mode::Off) return;
    waiting_ = true;
    fw::RunLoopUntil([this] { return !waiting_ || IsClosed(); });
}
