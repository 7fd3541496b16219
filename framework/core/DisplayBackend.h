#pragma once
// The interface between the framework core and the desktop toolkit. The core loads the
// toolkit library ("libfwgtk.so" in the library folder) the first time something needs the
// display, and binds it through its one C entry function "fw_display_backend_create".
#include "framework/core/Clipboard.h"
#include "framework/core/Control.h"
#include "framework/core/Dialogs.h"
#include "framework/core/System.h"
#include "framework/core/Window.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    // Windows: create the native window with all its controls and menus, apply a changed
    // property, destroy it.
    virtual void RealizeWindow(Window& w) = 0;
    virtual void UpdateWindow(Window& w, Window::Prop p) = 0;
    virtual void DestroyWindow(Window& w) = 0;
    virtual void AddControl(Window& w, RectControl& c) = 0;
    virtual void UpdateControl(RectControl& c, RectControl::Prop p) = 0;
    virtual void DestroyControl(RectControl& c) = 0;

    // Clipboard. While this program owns the clipboard, the reads answer from what it put
    // there, without a round trip through the display server.
    virtual std::vector<std::string> ClipboardTargets() = 0;
    virtual std::optional<std::string> ClipboardData(const std::string& target) = 0;
    virtual std::optional<std::string> ClipboardText() = 0;
    struct ClipContent {
        std::optional<std::string> text;                          // UTF-8
        std::vector<std::pair<std::string, std::string>> targets; // target name, bytes
        // Asked once all is ready, the moment before the clipboard is taken: the display server's
        // time to take it with (0: now; none: nothing is placed). The server refuses a take whose
        // time is earlier than the clipboard's last change. Not given: taken now.
        std::function<std::optional<unsigned long>()> takeTime;
    };
    // True when the content was placed: this program owns the clipboard afterwards.
    // The content is taken over, so that a long text is not copied on its way.
    virtual bool SetClipboard(ClipContent content) = 0;
    // Makes ready what placing content needs from the toolkit (the widget that owns the clipboard
    // for this program, realised), so that memory running out there does so before a request whose
    // reply is to be placed is taken, not after.
    virtual void PrepareClipboard() {}
    virtual void ClearClipboard() = 0;
    // True while a window of this program owns the clipboard.
    virtual bool OwnsClipboard() { return false; }
    // Answers other programs' pending requests for the clipboard this program owns, and
    // handles no other event (for a main thread that waits without running the loop).
    virtual void ServeClipboardRequests() {}

    // Dialogs and desktop services.
    virtual void ShowMessage(const Text& message) = 0;
    virtual FolderItemPtr SelectFolder(const FolderDialogOptions& o) = 0;
    virtual FolderItemPtr OpenFile(const OpenFileDialogOptions& o) = 0;
    virtual void Beep() = 0;
    virtual bool KeyIsDown(unsigned keysym) = 0;
    virtual bool MouseButtonDown() = 0;
    virtual void SetCursor(Cursor c) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual int ScreenAvailableHeight() = 0;
    virtual int DoubleClickTime() = 0;
    // Hands clipboard content over to a clipboard manager before the program ends.
    virtual void Shutdown() = 0;
};

// The backend, loaded and opened on first call; null when there is no display.
DisplayBackend* Display();
// The backend if it is already loaded (never loads it).
DisplayBackend* DisplayIfOpen();

} // namespace fw

extern "C" {
typedef fw::DisplayBackend* (*FwDisplayEntry)(void);
}
