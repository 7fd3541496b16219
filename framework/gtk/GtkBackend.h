#pragma once
// The GTK 3 display backend.
#include "framework/core/DisplayBackend.h"
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>

namespace fw::gtkb {

// Native state of one window.
struct NativeWindow {
    Window* owner = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* box = nullptr;
    GtkWidget* menubar = nullptr;
    GtkWidget* content = nullptr; // GtkLayout holding the controls at absolute positions
    GtkAccelGroup* accel = nullptr;
    MenuBarPtr bar; // keeps the shown menu items alive
    // The control that had the focus last; it gets it back when the window has none.
    std::weak_ptr<Control> lastFocus;
    bool opened = false;      // shown once
    bool focusChosen = false; // the program gave a control the focus while the window was hidden
};

class ControlAdapter;

// Native state of one control.
struct NativeControl {
    RectControl* owner = nullptr;
    const ControlAdapter* adapter = nullptr; // the control type's adapter
    GtkWidget* outer = nullptr;              // placed in the content area
    GtkWidget* inner = nullptr;              // the widget that holds text (same as outer for most)
    GtkWidget* extra = nullptr;              // a further widget an adapter keeps (owned by it)
    GtkCssProvider* css = nullptr;
    bool updating = false; // set while the framework pushes a value
    // The label that names the control for a screen reader, while one does.
    std::weak_ptr<Control> namingLabel;
    bool namedByLabel = false;
};

inline NativeWindow* NW(Window& w) {
    return static_cast<NativeWindow*>(w.native);
}
inline NativeControl* NC(RectControl& c) {
    return static_cast<NativeControl*>(c.native);
}

// Windows.
void RealizeWindow(Window& w);
void UpdateWindow(Window& w, Window::Prop p);
void DestroyWindow(Window& w);
void ApplyTabOrder(Window& w);
// The controls that Tab visits, in order.
std::vector<RectControl*> TabOrder(Window& w);
bool IsModal(const Window& w);

// Controls.
void AddControl(Window& w, RectControl& c);
void UpdateControl(RectControl& c, RectControl::Prop p);
void DestroyControl(RectControl& c);
std::string CssFor(RectControl& c);
// The control whose native widget is, or holds, the given widget; null for none.
NativeControl* OwnerOf(GtkWidget* widget);

// Accessibility: the control's id, name and description; the names that labels give.
void DescribeControl(GtkWidget* widget, RectControl& c);
// The name the program gives the control (AccessibleName), pushed when it changes.
void RenameByProgram(RectControl& c);
void NameByLabels(Window& w);
// After a change of the control that can alter which label names which control (a control
// moved, shown, hidden or renamed by its program, a label's text): the window's names again.
void RenameAfterChange(RectControl& c, RectControl::Prop p);

// Focus: a window that opens gives it to its first control (a box to its default button), a
// window shown again to the control that had it before (`hadFocus`, taken before the show);
// a window left without it gives it back to the control that had it.
void FocusOnOpen(Window& w, const std::shared_ptr<Control>& hadFocus);
void RememberFocus(NativeWindow& nw, NativeControl* now);
void RestoreFocus(Window& w);

// Menus.
void BuildMenuBar(NativeWindow& nw, const MenuBarPtr& bar);
void RefreshMenuSensitivity(NativeWindow& nw);
// Asking the program to quit is not input to a window: a window whose input is held still
// chooses its menu bar's quit item by that item's shortcut. True when the key was it.
bool ChooseQuitByShortcut(NativeWindow& nw, const GdkEventKey& event);

// Clipboard.
std::vector<std::string> ClipboardTargets();
std::optional<std::string> ClipboardData(const std::string& target);
std::optional<std::string> ClipboardText();
bool SetClipboard(DisplayBackend::ClipContent content);
void PrepareClipboard();
void ClearClipboard();
bool OwnsClipboard();
void StoreClipboard();
void ServeClipboardRequests();

// Dialogs and services.
void ShowMessage(const Text& message);
FolderItemPtr SelectFolder(const FolderDialogOptions& o);
FolderItemPtr OpenFile(const OpenFileDialogOptions& o);
bool KeyIsDown(unsigned keysym);
bool MouseButtonDown();
void SetCursor(Cursor c);
// Puts the application's cursor on a window that was just made.
void ApplyCursor(GtkWidget* window);

// Runs a GTK dialog in the framework's loop (so a quit request ends it) and returns its response.
// The dialog comes to the front with the keyboard focus once it is on screen.
int RunDialog(GtkWidget* dialog);
// While a dialog runs, another window of the program that takes the focus (a window a request
// showed meanwhile, one the user clicked) hands it back to the dialog, which comes to the front:
// true when it did so.
bool FocusRunningDialog();
// The window that a modal box shown now belongs to: the active top-level window, else the
// one that had the focus last, else any other shown window of the program (not except).
GtkWindow* OpenerWindow(GtkWidget* except = nullptr);

} // namespace fw::gtkb
