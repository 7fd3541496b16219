/*
 * Keeps title, geometry, flags, controls and menu bar as plain fields and passes each change to
 * the display through Changed, but only once native exists. Build runs Layout, CreateControls,
 * each control's Event_Open, registration and the window's own Event_Open, then asks to be
 * realized. RealizeSoon puts native creation off to a high-priority idle callback that holds only
 * a weak pointer, so a window hidden or destroyed before then is never realized. Close runs the
 * cancel and close events, destroys the native window and unregisters the window from the
 * application.
 */
#include "framework/core/Window.h"
#include "framework/core/Application.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Guard.h"
#include "framework/core/LoopSources.h"
#include "framework/core/controls/PushButton.h"
#include <cstring>
#include <glib.h>

namespace fw {

Window::Window() = default;

Window::~Window() {
    // Removing the pending idle source also runs its destroy function, which frees the weak_ptr it
    // carries.
    if (realizeSource_) loopsources::Remove(realizeSource_);
    if (native) {
        if (auto* d = DisplayIfOpen()) d->DestroyWindow(*this);
    }
}

void Window::Build() {
    Layout();
    CreateControls();
    built_ = true;
    // Controls open before the window, so a window's Open finds them ready.
    for (size_t i = 0; i < controls_.size(); ++i) {
        std::shared_ptr<Control> c = controls_[i];
        c->Event_Open();
    }
    if (auto* app = Application::Current()) app->RegisterWindow(shared_from_this());
    Event_Open();
    // visible_ starts true, so a built window is realized unless it was hidden first.
    if (visible_) RealizeSoon();
}

void Window::ApplyDesign(const Design& d) {
    WindowKind = d.kind;
    CloseBox = d.closeBox;
    MinimizeBox = d.minimizeBox;
    MaximizeBox = d.maximizeBox;
    FullScreenButton = d.fullScreenButton;
    Resizable = d.resizable;
    MinWidth = d.minWidth;
    MinHeight = d.minHeight;
    MaxWidth = d.maxWidth;
    MaxHeight = d.maxHeight;
    SetTitle(d.title);
    SetSize(d.width, d.height);
    ApplyFlags();
}

void Window::Changed(Prop p) {
    if (native) {
        if (auto* d = DisplayIfOpen()) d->UpdateWindow(*this, p);
    }
}

void Window::SetTitle(const Text& t) {
    title_ = t;
    Changed(Prop::Title);
}

void Window::SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
    hasPosition_ = true;
    Changed(Prop::Geometry);
}

void Window::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    Changed(Prop::Geometry);
}

void Window::ApplyFlags() {
    Changed(Prop::Flags);
}

void Window::HoldInput() {
    // Only the first hold and the last release notify the display: after two holds and one
    // release, inputHolds_ is 1 and nothing changes. A release with no hold is ignored.
    if (++inputHolds_ == 1) Changed(Prop::Input);
}

void Window::ReleaseInput() {
    if (inputHolds_ > 0 && --inputHolds_ == 0) Changed(Prop::Input);
}

void Window::SetVisible(bool v) {
    // A closed window stays hidden and is never realized again.
    if (closed_) return;
    visible_ = v;
    if (native)
        Changed(Prop::Visible);
    else if (v)
        RealizeSoon();
}

// The native window is made on the next idle moment, and only if the window is still
// visible then: a window that is created and hidden at once never opens the display.
void Window::RealizeSoon() {
    if (realizeSource_ || native || closed_) return;
    // The idle data is a raw pointer, so the weak_ptr lives on the heap until the source's destroy
    // function deletes it.
    auto* weak = new std::weak_ptr<Window>(weak_from_this());
    realizeSource_ = loopsources::AddIdle(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer data) -> gboolean {
            auto self = static_cast<std::weak_ptr<Window>*>(data)->lock();
            if (!self) return G_SOURCE_REMOVE;
            // Cleared first so that RealizeSoon can schedule again later.
            self->realizeSource_ = 0;
            // Checked again, since the window may have been hidden, closed or realized since it
            // was scheduled.
            if (self->visible_ && !self->closed_ && !self->native) {
                Guarded([&] {
                    if (auto* d = Display()) d->RealizeWindow(*self);
                });
            }
            return G_SOURCE_REMOVE;
        },
        weak, [](gpointer data) { delete static_cast<std::weak_ptr<Window>*>(data); });
}

void Window::ShowModal() {
    if (closed_) return;
    // Holds the window through the nested loop, so closing it from inside cannot destroy it before
    // ShowModal returns.
    auto keep = shared_from_this();
    Show();
    RunLoopUntil([this] { return !visible_ || closed_; });
}

bool Window::Close() {
    if (closed_) return true;
    // lock gives null rather than throwing for an unshared window; when shared, it holds the
    // window while handlers drop other references.
    auto keep = weak_from_this().lock();
    if (Event_CancelClose()) return false;
    Event_Close();
    // Set only after the events, so CancelClose returning true leaves the window fully open.
    closed_ = true;
    visible_ = false;
    if (native) {
        if (auto* d = DisplayIfOpen()) d->DestroyWindow(*this);
        native = nullptr;
    }
    if (auto* app = Application::Current()) app->UnregisterWindow(this);
    return true;
}

void Window::NativeCloseRequested() {
    Guarded([this] {
        // With CloseBox false, the native close request does nothing.
        if (CloseBox) Close();
    });
}

void Window::NativeMoved(int left, int top) {
    // A report of the same position is ignored, so Event_Moved fires only on a real change.
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    Guarded([this] { Event_Moved(); });
}

void Window::AddControl(const Text& name, std::shared_ptr<Control> control) {
    if (!control) throw NilObjectException();
    control->name_ = name;
    control->window_ = this;
    controls_.push_back(control);
    // A control added after realization gets its native counterpart at once, and one added after
    // Build gets its Open at once.
    if (native) {
        if (auto* rc = control->AsRect()) {
            if (auto* d = DisplayIfOpen()) d->AddControl(*this, *rc);
        }
    }
    if (built_) control->Event_Open();
}

bool Window::PressDefaultButton(bool cancel) {
    PushButton* only = nullptr;
    int pressable = 0;
    for (const auto& c : controls_) {
        RectControl* rc = c->AsRect();
        if (!rc || std::strcmp(rc->Kind(), PushButton::kKind) != 0) continue;
        auto* b = static_cast<PushButton*>(rc);
        if (!b->Visible() || !b->Enabled()) continue;
        // The first visible, enabled button flagged Default (Return) or Cancel (Escape), in
        // controls_ order, is pressed at once.
        if (cancel ? b->Cancel : b->Default) return Press(*b);
        only = b;
        ++pressable;
    }
    // A box with a single button answers Escape with it: that button is its only way out.
    const bool box = WindowKind == Kind::MovableModal || WindowKind == Kind::Modal;
    // A Modal box whose only pressable button is OK answers Escape with OK: pressable is 1 and
    // only points at it.
    if (cancel && box && pressable == 1) return Press(*only);
    return false;
}

bool Window::Press(PushButton& button) {
    // Holds the button alive while Push runs its handlers, even if they remove it.
    std::shared_ptr<Control> keep = button.shared_from_this();
    button.Push();
    return true;
}

std::shared_ptr<Control> Window::FindControl(const Text& name) const {
    // The first control with the name wins; AddControl does not reject duplicate names.
    for (const auto& c : controls_)
        if (c->Name() == name) return c;
    return nullptr;
}

void Window::SetMenuBar(MenuBarPtr bar) {
    menuBar_ = std::move(bar);
    Changed(Prop::MenuBar);
}

MenuItemPtr Window::MenuEntry(const Text& name) const {
    return menuBar_ ? menuBar_->Find(name) : nullptr;
}

} // namespace fw
