// Label: a GtkLabel in an event box without a window of its own, so presses reach it.
#include "framework/core/controls/Label.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

Label& Of(NativeControl& nc) {
    return static_cast<Label&>(*nc.owner);
}

class LabelAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.inner = gtk_label_new("");
        nc.outer = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(nc.outer), FALSE);
        gtk_container_add(GTK_CONTAINER(nc.outer), nc.inner);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        Label& l = Of(nc);
        GtkLabel* label = GTK_LABEL(nc.inner);
        if (p == RectControl::Prop::Content) {
            gtk_label_set_text(label, l.GetText().ToUTF8().c_str());
        } else if (p == RectControl::Prop::Style) {
            gtk_label_set_xalign(label, XAlign(l.Alignment()));
            gtk_label_set_yalign(label, 0.0f);
            gtk_label_set_justify(label, l.Alignment() == RectControl::Align::Center  ? GTK_JUSTIFY_CENTER
                                         : l.Alignment() == RectControl::Align::Right ? GTK_JUSTIFY_RIGHT
                                                                                      : GTK_JUSTIFY_LEFT);
            gtk_label_set_line_wrap(label, l.Multiline);
            gtk_label_set_selectable(label, l.Selectable);
        }
    }

    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
    }
};

const LabelAdapter kAdapter;
const AdapterRegistration kRegistration(Label::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
