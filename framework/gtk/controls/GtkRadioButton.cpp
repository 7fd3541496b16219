// Radio button: a GtkRadioButton paired with a hidden one of its own group, so that it can
// be turned off; the framework keeps the window's buttons exclusive. Its caption is cut off
// at the designed width.
#include "framework/core/Guard.h"
#include "framework/core/controls/RadioButton.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

RadioButton& Of(NativeControl& nc) {
    return static_cast<RadioButton&>(*nc.owner);
}

void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc) || !gtk_toggle_button_get_active(button)) return;
    std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
    Guarded([&] { Of(*nc).NativeChosen(); });
}

class RadioButtonAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_radio_button_new(nullptr);
        AddClippedCaption(nc.inner);
        nc.extra = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(nc.inner));
        g_object_ref_sink(nc.extra);
        g_signal_connect(nc.inner, "toggled", G_CALLBACK(OnToggled), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p == RectControl::Prop::Content)
            SetClippedCaption(nc.inner, Of(nc).Caption().ToUTF8());
        else if (p == RectControl::Prop::Value)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Of(nc).Value() ? nc.inner : nc.extra), TRUE);
    }

    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
    }

    void Destroy(NativeControl& nc) const override {
        gtk_widget_destroy(nc.extra);
        g_object_unref(nc.extra);
        nc.extra = nullptr;
    }
};

const RadioButtonAdapter kAdapter;
const AdapterRegistration kRegistration(RadioButton::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
