// Push button: a GtkButton; the default button is the window's default widget.
#include "framework/core/controls/PushButton.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

PushButton& Of(NativeControl& nc) {
    return static_cast<PushButton&>(*nc.owner);
}

class PushButtonAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_button_new_with_label("");
        // A focused button is the default while it has the focus: its ring shows what
        // Return presses.
        gtk_widget_set_can_default(nc.inner, TRUE);
        g_signal_connect(nc.inner, "clicked", G_CALLBACK(PressOnClick<PushButton>), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p == RectControl::Prop::Content)
            gtk_button_set_label(GTK_BUTTON(nc.inner), Of(nc).Caption().ToUTF8().c_str());
    }

    const char* FitCss() const override { return kFitButton; }

    void Placed(Window& w, NativeControl& nc) const override {
        if (!Of(nc).Default) return;
        gtk_window_set_default(GTK_WINDOW(NW(w)->window), nc.inner);
    }
};

const PushButtonAdapter kAdapter;
const AdapterRegistration kRegistration(PushButton::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
