// Label: a GtkLabel in an event box without a window of its own, so presses reach it.
#include "framework/core/controls/Label.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

Label& Of(NativeControl& nc) {
    return static_cast<Label&>(*nc.owner);
}

// The toolkit's label takes the keyboard focus only when it is selectable or holds a link:
// a link's text is the label's one link, marked up.
void SetContent(GtkLabel* label, const Label& l) {
    if (!l.Link) {
        gtk_label_set_text(label, l.GetText().ToUTF8().c_str());
        return;
    }
    gchar* text = g_markup_escape_text(l.GetText().ToUTF8().c_str(), -1);
    const std::string markup = std::string("<a href=\"\">") + text + "</a>";
    g_free(text);
    gtk_label_set_markup(label, markup.c_str());
}

// The link is opened by the control's own events (a press, its keys), never by the toolkit.
gboolean KeepLink(GtkLabel*, gchar*, gpointer) {
    return TRUE;
}

// A label with a link takes the presses on it itself: they reach the control here, and go no
// further (to the label's own link handling or the outer box, which would report them again).
gboolean OnLinkPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    OnButtonPress(widget, event, data);
    return TRUE;
}

class LabelAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.inner = gtk_label_new("");
        nc.outer = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(nc.outer), FALSE);
        gtk_container_add(GTK_CONTAINER(nc.outer), nc.inner);
        // A link takes the focus on the label itself, which a screen reader reads as a link.
        if (!Of(nc).Link) return;
        atk_object_set_role(gtk_widget_get_accessible(nc.inner), ATK_ROLE_LINK);
        g_signal_connect(nc.inner, "activate-link", G_CALLBACK(KeepLink), nullptr);
        g_signal_connect(nc.inner, "button-press-event", G_CALLBACK(OnLinkPress), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        Label& l = Of(nc);
        GtkLabel* label = GTK_LABEL(nc.inner);
        if (p == RectControl::Prop::Content) {
            SetContent(label, l);
        } else if (p == RectControl::Prop::Style) {
            gtk_label_set_xalign(label, XAlign(l.Alignment()));
            gtk_label_set_yalign(label, 0.0f);
            gtk_label_set_justify(label, l.Alignment() == RectControl::Align::Center  ? GTK_JUSTIFY_CENTER
                                         : l.Alignment() == RectControl::Align::Right ? GTK_JUSTIFY_RIGHT
                                                                                      : GTK_JUSTIFY_LEFT);
            gtk_label_set_line_wrap(label, l.Multiline);
            gtk_label_set_selectable(label, l.Selectable);
            // After the selectable setting, which takes the focus from a label without a link.
            if (l.Link) gtk_widget_set_can_focus(nc.inner, TRUE);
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
