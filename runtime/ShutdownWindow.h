#pragma once
// The runtime's hidden control window. It owns the four timers that decide when the
// runtime rescans its carriers and when it quits.
#include "framework/core/Timer.h"
#include "framework/core/Window.h"
#include <memory>

class ShutdownWindow : public fw::Window {
  public:
    // The one shared instance, made (with its timers running) on first use.
    static std::shared_ptr<ShutdownWindow> Shared();
    // The instance if it was made already (never makes it).
    static std::shared_ptr<ShutdownWindow> SharedIfMade();

    void Layout() override;
    void CreateControls() override;
    void Event_Close() override;

    fw::Timer& FinishedTimer() const { return TimerNamed("FinishedTimer"); }
    fw::Timer& AppleEventTimer() const { return TimerNamed("AppleEventTimer"); }
    fw::Timer& NoActivityTimer() const { return TimerNamed("NoActivityTimer"); }
    fw::Timer& ClipOrControlScannerTimer() const { return TimerNamed("ClipOrControlScannerTimer"); }

    void FinishedTimer_Action(fw::Timer& timer);
    void AppleEventTimer_Action(fw::Timer& timer);
    void NoActivityTimer_Action(fw::Timer& timer);
    void ClipOrControlScannerTimer_Action(fw::Timer& timer);

    // Moves the window to (100, 100) and makes it visible.
    void ShowIt();
    // Moves the window to (-1000, -1000) and makes it invisible.
    void HideIt();

  private:
    void _CreateControls0();
    void AddTimer(const char* name, int period, fw::Timer::Mode mode,
                  void (ShutdownWindow::*action)(fw::Timer&));
    fw::Timer& TimerNamed(const char* name) const;
};
