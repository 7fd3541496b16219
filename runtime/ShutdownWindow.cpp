/*
 * Lays out the one shared control window as a fixed-size, non-resizable frame and hands its close
 * event to RuntimeLife's shared instance; showing and hiding also move it on screen or far off it.
 */
#include "runtime/ShutdownWindow.h"
#include "framework/core/SharedInstance.h"
#include "runtime/RuntimeLife.h"

std::shared_ptr<ShutdownWindow> ShutdownWindow::Shared() {
    return fw::SharedInstance<ShutdownWindow>::GetBuilt();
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

void ShutdownWindow::Event_Close() {
    // Only RuntimeLife is told of the close; nothing in this class reacts to it otherwise.
    RuntimeLife::Shared().ControlWindowClosed();
}

void ShutdownWindow::ShowIt() {
    SetPosition(100, 100);
    Show();
}

void ShutdownWindow::HideIt() {
    SetPosition(-1000, -1000);
    Hide();
}
