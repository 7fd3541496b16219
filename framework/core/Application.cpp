#include "framework/core/Application.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/FolderItem.h"
#include "framework/core/Guard.h"
#include <algorithm>
#include <csignal>

namespace fw {
namespace {
Application* gCurrent = nullptr;
std::vector<Text> gArgs;
} // namespace

void Initialize(int argc, char** argv) {
    // A write past the file-size limit fails with EFBIG, so the program can say so and keep the
    // old file, instead of being ended by the signal. Every program it starts gets the default
    // back (RestoreDefaultSignals).
    std::signal(SIGXFSZ, SIG_IGN);
    gArgs.clear();
    for (int i = 1; i < argc; ++i)
        gArgs.emplace_back(argv[i]);
}

void RestoreDefaultSignals() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGXFSZ, &dfl, nullptr);
}

Application::Application() {
    gCurrent = this;
    Arguments = gArgs;
    ExecutablePathText = ExecutablePath();
}

Application::~Application() {
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::Current() {
    return gCurrent;
}

void Application::AddMenuHandler(const Text& itemName, std::function<bool()> handler) {
    handlers_[itemName.ToUTF8()] = std::move(handler);
}

bool Application::HasMenuHandler(const Text& itemName) const {
    return handlers_.count(itemName.ToUTF8()) != 0;
}

bool Application::HandleMenu(const Text& itemName) {
    auto it = handlers_.find(itemName.ToUTF8());
    if (it == handlers_.end() || !it->second) return false;
    return it->second();
}

int Application::Run(std::function<void()> makeDefaultWindow) {
    Guarded([this] { Event_Open(); });
    if (makeDefaultWindow && !QuitRequested()) Guarded(makeDefaultWindow);
    RunLoopUntil(nullptr);
    Quit(QuitCode());
    return exitCode_;
}

void Application::Quit(int exitCode) {
    RequestQuit(exitCode);
    quitting_ = true;
    exitCode_ = QuitCode();
    if (exitPathDone_) return;
    exitPathDone_ = true;
    Guarded([this] { Event_Close(); });
    if (auto* d = DisplayIfOpen()) d->Shutdown();
}

bool Application::QuitFromUser() {
    if (Event_CancelClose()) return false;
    // Close every window, newest first; any window may refuse.
    auto windows = windows_;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->IsClosed() && !(*it)->Close()) return false;
    }
    Quit(0);
    return true;
}

void Application::RegisterWindow(WindowPtr w) {
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) windows_.push_back(std::move(w));
}

void Application::UnregisterWindow(Window* w) {
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [w](const WindowPtr& p) { return p.get() == w; });
    if (it == windows_.end()) return;
    WindowPtr keep = *it; // the window may be running code right now
    windows_.erase(it);
    RunSoon([keep] {});
}

void Application::RunNestedLoop(const std::function<bool()>& done) {
    RunLoopUntil(done);
}

void Application::HandleException(const std::exception_ptr& error) {
    HandleUnhandledException(error);
}

} // namespace fw
