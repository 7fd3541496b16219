#include "runtime/ShutdownWindow.h"
#include "framework/core/Application.h"
#include "framework/core/SharedInstance.h"
#include "framework/core/Guard.h"
#include "kit/KitDebugLog.h"
#include "runtime/RuntimeLife.h"

namespace {
void QuitRuntime() {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}
} // namespace

std::shared_ptr<ShutdownWindow> ShutdownWindow::Shared() {
    return fw::SharedInstance<ShutdownWindow>::GetBuilt();
}

std::shared_ptr<ShutdownWindow> ShutdownWindow::SharedIfMade() {
    return fw::SharedInstance<ShutdownWindow>::IfMade();
}

void ShutdownWindow::Layout() {
    ApplyDesign({.width = 302,
                 .height = 90,
                 .title = "Software License",
                 .minimizeBox = false,
                 .maximizeBox = false,
                 .resizable = false,
                 .minWidth = 80});
}

void ShutdownWindow::CreateControls() {
    _CreateControls0();
}

void ShutdownWindow::_CreateControls0() {
    AddTimer("FinishedTimer", 100, fw::Timer::Mode::Off, &ShutdownWindow::FinishedTimer_Action);
    AddTimer("AppleEventTimer", 200, fw::Timer::Mode::Multiple, &ShutdownWindow::AppleEventTimer_Action);
    AddTimer("NoActivityTimer", 120000, fw::Timer::Mode::Single, &ShutdownWindow::NoActivityTimer_Action);
    AddTimer("ClipOrControlScannerTimer", 1000, fw::Timer::Mode::Off,
             &ShutdownWindow::ClipOrControlScannerTimer_Action);
}

void ShutdownWindow::AddTimer(const char* name, int period, fw::Timer::Mode mode,
                              void (ShutdownWindow::*action)(fw::Timer&)) {
    // The window lives for the whole run, so the timer's action may hold a plain pointer.
    Add<fw::Timer>(name, {.period = period, .mode = mode}).Action = [this, action](fw::Timer& t) {
        (this->*action)(t);
    };
}

fw::Timer& ShutdownWindow::TimerNamed(const char* name) const {
    auto* timer = Find<fw::Timer>(name);
    if (!timer) throw fw::NilObjectException();
    return *timer;
}

void ShutdownWindow::FinishedTimer_Action(fw::Timer&) {
    ViewConst::DebugConsole("Finished Timer - Quit");
    QuitRuntime();
}

// A firing inside a running scan (the clipboard and some handlers wait in a nested loop)
// does nothing at all, so the first scan's "RUNUNTILQUIT" is still served every 200 ms.
void ShutdownWindow::AppleEventTimer_Action(fw::Timer& timer) {
    RuntimeLife& life = RuntimeLife::Shared();
    if (life.ScanInProgress()) return;
    if (life.KeepRunning())
        life.ScanCarriers();
    else
        timer.SetMode(fw::Timer::Mode::Off);
}

void ShutdownWindow::NoActivityTimer_Action(fw::Timer&) {
    ViewConst::DebugConsole("No Activity Timeout - Quit");
    QuitRuntime();
}

void ShutdownWindow::ClipOrControlScannerTimer_Action(fw::Timer&) {
    RuntimeLife::Shared().ScanCarriers();
}

void ShutdownWindow::Event_Close() {
    if (RuntimeLife::Shared().ClosingQuits()) QuitRuntime();
}

void ShutdownWindow::ShowIt() {
    SetPosition(100, 100);
    Show();
}

void ShutdownWindow::HideIt() {
    SetPosition(-1000, -1000);
    Hide();
}
