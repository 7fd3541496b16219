// Check box: a GtkCheckButton whose caption is cut off at the designed width.
#include "framework/core/Guard.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

CheckBox& Of(NativeControl& nc) {
    return static_cast<CheckBox&>(*nc.owner);
}

// Runs for every toggle, including the one gtk_toggle_button_set_active causes when Value is
// pushed; ChangeNotTaken drops that one, so the control does not hear its own value back.
void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    const bool on = gtk_toggle_button_get_active(button);
    // Keeps the control alive until the handler returns.
    std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
    Guarded([&] { Of(*nc).NativeToggled(on); });
}

class CheckBoxAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_check_button_new();
        // The clipped caption is added once here; each Content push only replaces its text.
        AddClippedCaption(nc.inner);
        g_signal_connect(nc.inner, "toggled", G_CALLBACK(OnToggled), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p == RectControl::Prop::Content)
            SetClippedCaption(nc.inner, Of(nc).Caption().ToUTF8());
        else if (p == RectControl::Prop::Value)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(nc.inner), Of(nc).Value());
    }

    // Only the text colour goes into the control's style sheet.
    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
    }
};

const CheckBoxAdapter kAdapter;
const AdapterRegistration kRegistration(CheckBox::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
