#pragma once
// The runtime's hidden control window. It only shows and hides on request; the timers
// that decide when the runtime rescans and quits belong to RuntimeLife, and closing the
// window is handed to it.
#include "framework/core/Window.h"
#include <memory>

class ShutdownWindow : public fw::Window {
  public:
    // The one shared instance, made on first use.
    static std::shared_ptr<ShutdownWindow> Shared();

    void Layout() override;
    void Event_Close() override;

    // Moves the window to (100, 100) and makes it visible.
    void ShowIt();
    // Moves the window to (-1000, -1000) and makes it invisible.
    void HideIt();
};
