#include "runtime/ShutdownWindow.h"
#include "framework/core/Guard.h"
#include "kit/KitDebugLog.h"
#include "runtime/App.h"
#include "runtime/RuntimeFlags.h"

namespace {
std::shared_ptr<ShutdownWindow>& Instance() {
    static std::shared_ptr<ShutdownWindow> window;
    return window;
}

void QuitRuntime() {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}
} // namespace

std::shared_ptr<ShutdownWindow> ShutdownWindow::Shared() {
    auto& window = Instance();
    if (!window) {
        window = std::make_shared<ShutdownWindow>();
        window->Build();
    }
    return window;
}

std::shared_ptr<ShutdownWindow> ShutdownWindow::SharedIfMade() {
    return Instance();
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
    if (auto* app = App::InstanceIfAny(); app && !app->fScanEnabled) return;
    if (TicketModule::fKeepRunning)
        App::Instance().CheckClipboardOrControlFile();
    else
        timer.SetMode(fw::Timer::Mode::Off);
}

void ShutdownWindow::NoActivityTimer_Action(fw::Timer&) {
    ViewConst::DebugConsole("No Activity Timeout - Quit");
    QuitRuntime();
}

void ShutdownWindow::ClipOrControlScannerTimer_Action(fw::Timer&) {
    App::Instance().CheckClipboardOrControlFile();
}

void ShutdownWindow::Event_Close() {
    if (TicketModule::fCtrlEnabled) QuitRuntime();
}

void ShutdownWindow::ShowIt() {
    SetPosition(100, 100);
    Show();
}

void ShutdownWindow::HideIt() {
    SetPosition(-1000, -1000);
    Hide();
}
