/*
 * Each visual control's properties live in its own fields, and Changed passes a change to the
 * display only once the control has a native object and a display is open. ApplyDesign sets the
 * design-time settings through the same setters. Focus asked for before the control is shown waits
 * in focusPending, for one control of the window at a time. The display's focus reports become
 * GotFocus and LostFocus events.
 */
#include "framework/core/Control.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/Window.h"

namespace fw {

// Without a native object, the change stays only in the fields.
void RectControl::Changed(Prop p) {
    if (native) {
        if (auto* d = DisplayIfOpen()) d->UpdateControl(*this, p);
    }
}

RectControl::Design RectControl::Design::At(int left, int top, int width, int height, int tabIndex) {
    Design d;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    d.tabIndex = tabIndex;
    d.lockLeft = true;
    d.lockTop = true;
    return d;
}

// Setters rather than plain fields, so each of these changes reaches the display through Changed.
void RectControl::ApplyDesign(const Design& d) {
    TabIndex = d.tabIndex;
    TabStop = d.tabStop;
    LockLeft = d.lockLeft;
    LockTop = d.lockTop;
    LockRight = d.lockRight;
    LockBottom = d.lockBottom;
    HelpTag = d.helpTag;
    SetBounds(d.left, d.top, d.width, d.height);
    SetFont(d.font, d.size, d.bold, d.italic, d.underline);
    SetTextColor(d.textColor);
    SetVisible(d.visible);
    SetEnabled(d.enabled);
}

void RectControl::SetBounds(int left, int top, int width, int height) {
    // Only the bounds are checked for no change; the other setters notify every time they are
    // called.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(Prop::Geometry);
}

void RectControl::SetVisible(bool v) {
    visible_ = v;
    Changed(Prop::Visible);
}

void RectControl::SetEnabled(bool e) {
    enabled_ = e;
    Changed(Prop::Enabled);
}

void RectControl::SetFont(const Text& name, double size, bool bold, bool italic, bool underline) {
    font_ = name;
    size_ = size;
    bold_ = bold;
    italic_ = italic;
    underline_ = underline;
    Changed(Prop::Font);
}

void RectControl::SetTextColor(Color c) {
    color_ = c;
    Changed(Prop::TextColor);
}

void RectControl::SetAccessibleName(const Text& name) {
    if (name == AccessibleName) return;
    AccessibleName = name;
    Changed(Prop::AccessibleName);
}

void RectControl::SetFocus() {
    if (native) {
        Changed(Prop::Focus);
        return;
    }
    // The last control given the focus before the window shows gets it, whatever the order
    // of the window's controls.
    if (Window* w = ParentWindow())
        for (const auto& c : w->Controls())
            if (RectControl* rc = c->AsRect()) rc->focusPending = false;
    focusPending = true;
}

// Repeated reports are ignored, and hasFocus_ changes before the event so a handler sees the new
// state.
void RectControl::NativeFocusChanged(bool focused) {
    if (focused == hasFocus_) return;
    hasFocus_ = focused;
    if (focused)
        Event_GotFocus();
    else
        Event_LostFocus();
}

} // namespace fw
