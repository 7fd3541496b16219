#pragma once
// A top-level window. The object and its controls exist with their properties before
// any display is open; the native window is made only when the window is shown.
#include "framework/core/Control.h"
#include "framework/core/Guard.h"
#include "framework/core/Menu.h"
#include "framework/core/Text.h"
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class PushButton;

class Window : public std::enable_shared_from_this<Window> {
  public:
    enum class Kind { Document, MovableModal, Modal, Floating, Plain };
    enum class Prop { Title, Geometry, Visible, Flags, MenuBar, Input };

    // A window's design settings, applied in one step (typically by Layout).
    struct Design {
        int width = 300, height = 200;
        Text title;
        Kind kind = Kind::Document;
        bool closeBox = true, minimizeBox = true, maximizeBox = true, fullScreenButton = false;
        bool resizable = true;
        int minWidth = 64, minHeight = 64, maxWidth = 32000, maxHeight = 32000;
    };

    Window();
    virtual ~Window();
    void ApplyDesign(const Design& d);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Construction: Layout, CreateControls, then Event_Open; the window registers with the
    // application and, when visible, is shown once the event loop runs.
    void Build();
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void Event_Open() {}
    virtual bool Event_CancelClose() { return false; } // true keeps the window open
    virtual void Event_Close() {}
    // A mouse press on the window's background (content coordinates); true claims it.
    virtual bool Event_MouseDown(int x, int y) { return false; }
    // The window was moved by the user or the window manager.
    virtual void Event_Moved() {}

    const Text& Title() const { return title_; }
    void SetTitle(const Text& t);
    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetPosition(int left, int top); // off-screen values are kept as given
    bool HasPosition() const { return hasPosition_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height); // content size in pixels
    int MinWidth = 64, MinHeight = 64, MaxWidth = 32000, MaxHeight = 32000;
    Kind WindowKind = Kind::Document;
    // What assistive technology announces the window as: a plain frame, a dialog, or an
    // alert (a message that a screen reader reads out at once).
    enum class Role { Frame, Dialog, Alert };
    Role AccessibleRole = Role::Frame;
    bool Resizable = true;
    bool CloseBox = true, MinimizeBox = true, MaximizeBox = true, FullScreenButton = false;
    void ApplyFlags(); // pushes the flags above to a shown window

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Shows the window and runs a nested event loop until it is hidden or closed.
    void ShowModal();
    // While input is held the window takes none at all: no control, menu item, key or click
    // reaches it, whatever it is, while it keeps drawing (the program's own calls still act,
    // and asking the program to quit still asks). Holds nest: the window takes input again
    // when the last ends, the keyboard focus back on the control that had it.
    void HoldInput();
    void ReleaseInput();
    bool InputHeld() const { return inputHolds_ > 0; }
    // Closes as the close box does: CancelClose may keep it; then Close and the window goes.
    bool Close();
    bool IsClosed() const { return closed_; }

    // Controls at absolute positions in the content area, found by name.
    template <class C> C& Add(const Text& name, std::shared_ptr<C> control) {
        AddControl(name, control);
        return *control;
    }
    // Makes a control of type C, adds it under its name and gives it its design settings
    // in one step; the caller binds its events afterwards, so making it runs no handler.
    template <class C> C& Add(const Text& name, const typename C::Design& design) {
        auto control = std::make_shared<C>();
        C& c = Add(name, control);
        c.ApplyDesign(design);
        return c;
    }
    void AddControl(const Text& name, std::shared_ptr<Control> control);
    std::shared_ptr<Control> FindControl(const Text& name) const;
    template <class C> C* Find(const Text& name) const { return dynamic_cast<C*>(FindControl(name).get()); }
    // The control of that name and type; NilObjectException when there is none.
    template <class C> C& Get(const Text& name) const {
        if (C* c = Find<C>(name)) return *c;
        throw NilObjectException();
    }
    const std::vector<std::shared_ptr<Control>>& Controls() const { return controls_; }

    void SetMenuBar(MenuBarPtr bar);
    MenuBarPtr GetMenuBar() const { return menuBar_; }
    MenuItemPtr MenuEntry(const Text& name) const; // lookup through the whole bar

    void* native = nullptr; // the backend's native window

    // Presses the visible, enabled default button (Return) or cancel button (Escape); a
    // modal box without a cancel button answers Escape with its only button. False when
    // there is none.
    bool PressDefaultButton(bool cancel);

    // Called by the display.
    void NativeCloseRequested();
    void NativeMoved(int left, int top);

  private:
    static bool Press(PushButton& button);
    void Changed(Prop p);
    void RealizeSoon();
    Text title_;
    int left_ = 0, top_ = 0, width_ = 300, height_ = 200;
    bool hasPosition_ = false;
    bool visible_ = true;
    bool closed_ = false;
    bool built_ = false;
    unsigned realizeSource_ = 0;
    int inputHolds_ = 0;
    std::vector<std::shared_ptr<Control>> controls_;
    MenuBarPtr menuBar_;
};

using WindowPtr = std::shared_ptr<Window>;

} // namespace fw
