// Where the keyboard focus goes when a window opens, and how a window that lost it (its
// control was disabled, or a box took it) gives it back.
#include "framework/core/controls/PushButton.h"
#include "framework/gtk/GtkBackend.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

bool CanTakeFocus(RectControl& c) {
    NativeControl* nc = NC(c);
    return nc && c.Visible() && c.Enabled() && gtk_widget_is_visible(nc->outer) &&
           gtk_widget_is_sensitive(nc->inner);
}

// A box's default button (Return presses it), so that the ring shows what Return does.
RectControl* DefaultButton(Window& w) {
    for (const auto& control : w.Controls())
        if (auto* b = dynamic_cast<PushButton*>(control.get()); b && b->Default && CanTakeFocus(*b)) return b;
    return nullptr;
}

RectControl* FirstInTabOrder(Window& w) {
    for (RectControl* c : TabOrder(w))
        if (CanTakeFocus(*c)) return c;
    return nullptr;
}

void Focus(RectControl& c) {
    NativeControl* nc = NC(c);
    nc->adapter->Focus(*nc);
}

} // namespace

void FocusOnOpen(Window& w, const std::shared_ptr<Control>& hadFocus) {
    NativeWindow* nw = NW(w);
    if (!nw) return;
    const bool firstShow = !nw->opened;
    nw->opened = true;
    // The program chose the control itself before the window was shown.
    if (nw->focusChosen) {
        nw->focusChosen = false;
        return;
    }
    for (const auto& control : w.Controls())
        if (RectControl* c = control->AsRect(); c && c->focusPending) return;
    if (!firstShow && !IsModal(w)) {
        // Shown again. The toolkit's show gives the focus to the first control when the
        // window had none (its control was disabled or hidden meanwhile): the control that had
        // it takes it back once it can.
        RectControl* had = hadFocus ? hadFocus->AsRect() : nullptr;
        if (had && had->ParentWindow() == &w && nw->lastFocus.lock() != hadFocus && CanTakeFocus(*had)) {
            Focus(*had);
            return;
        }
        if (gtk_window_get_focus(GTK_WINDOW(nw->window))) return;
    }
    RectControl* target = IsModal(w) ? DefaultButton(w) : nullptr;
    if (!target) target = FirstInTabOrder(w);
    if (target) Focus(*target);
}

void RememberFocus(NativeWindow& nw, NativeControl* now) {
    if (now) nw.lastFocus = now->owner->weak_from_this();
}

void RestoreFocus(Window& w) {
    NativeWindow* nw = NW(w);
    if (!nw || !w.Visible() || gtk_window_get_focus(GTK_WINDOW(nw->window))) return;
    std::shared_ptr<Control> last = nw->lastFocus.lock();
    RectControl* c = last ? last->AsRect() : nullptr;
    if (c && c->ParentWindow() == &w && CanTakeFocus(*c)) Focus(*c);
}

} // namespace fw::gtkb
