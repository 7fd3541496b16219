#pragma once
// The application object: start-up, the event loop, menu handlers, quitting.
#include "framework/core/Menu.h"
#include "framework/core/Text.h"
#include "framework/core/Window.h"
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fw {

struct VersionInfo {
    int major = 0, minor = 0, bug = 0;
    int stageCode = 0; // 0 development, 1 alpha, 2 beta, 3 final
    int nonRelease = 0;
    Text shortVersion, longVersion, packageInfo;
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    static Application* Current();

    Text Name;
    VersionInfo Version;

    virtual void Event_Open() {}
    virtual bool Event_CancelClose() { return false; }
    virtual void Event_Close() {}
    // Return true when handled. Unhandled: the error is reported on standard error and
    // the program ends with exit code 1.
    virtual bool Event_UnhandledException(const std::exception_ptr& error) { return false; }

    void SetMenuBar(MenuBarPtr bar) { menuBar_ = std::move(bar); }
    MenuBarPtr GetMenuBar() const { return menuBar_; }
    // Application-level handler of a menu item, by the item's name.
    void AddMenuHandler(const Text& itemName, std::function<bool()> handler);
    bool HasMenuHandler(const Text& itemName) const;
    bool HandleMenu(const Text& itemName);

    // Start-up: Event_Open, then the default window (if any), then the event loop until
    // Quit. Returns the exit code.
    int Run(std::function<void()> makeDefaultWindow = nullptr);
    // Quits from anywhere (handlers, timers, nested loops): every loop unwinds, then the
    // exit path (Event_Close) runs once and Run returns the code.
    void Quit(int exitCode = 0);
    bool IsQuitting() const { return quitting_; }
    // Quitting as the user asks for it (the quit menu item): Event_CancelClose may refuse,
    // then every window is closed (each may refuse), then Quit(0).
    bool QuitFromUser();
    int ExitCode() const { return exitCode_; }

    // Windows known to the application, oldest first.
    const std::vector<WindowPtr>& Windows() const { return windows_; }
    void RegisterWindow(WindowPtr w);
    void UnregisterWindow(Window* w);

    // Runs a nested loop until done() is true (checked after each iteration) or quitting.
    void RunNestedLoop(const std::function<bool()>& done);

    // The process's arguments (without the program path) and the full command line.
    std::vector<Text> Arguments;
    Text ExecutablePathText;

    void HandleException(const std::exception_ptr& error);

  private:
    MenuBarPtr menuBar_;
    std::map<std::string, std::function<bool()>> handlers_;
    std::vector<WindowPtr> windows_;
    bool quitting_ = false;
    bool exitPathDone_ = false;
    int exitCode_ = 0;
};

// Framework start: remembers the command line and ignores SIGXFSZ (a write past the file-size
// limit then fails with EFBIG). Call first in main().
void Initialize(int argc, char** argv);

// In a child process, before it runs another program: the signals Initialize ignores go back to
// their default, so the program is ended by a file-size limit as it expects. Async-signal-safe.
void RestoreDefaultSignals();

} // namespace fw
