// Text area: a GtkTextView in a scrolled window.
#include "framework/core/Guard.h"
#include "framework/core/controls/TextArea.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

TextArea& Of(NativeControl& nc) {
    return static_cast<TextArea&>(*nc.owner);
}

GtkTextBuffer* Buffer(NativeControl& nc) {
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(nc.inner));
}

std::string BufferText(NativeControl& nc) {
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(Buffer(nc), &a, &b);
    gchar* s = gtk_text_buffer_get_text(Buffer(nc), &a, &b, TRUE);
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

void OnChanged(GtkTextBuffer*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (nc->updating) return;
    std::string t = BufferText(*nc);
    Guarded([&] { Of(*nc).UserChangedText(Text(t)); });
}

class TextAreaAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = gtk_scrolled_window_new(nullptr, nullptr);
        nc.inner = gtk_text_view_new();
        gtk_container_add(GTK_CONTAINER(nc.outer), nc.inner);
        g_signal_connect(Buffer(nc), "changed", G_CALLBACK(OnChanged), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        TextArea& a = Of(nc);
        if (p == RectControl::Prop::Content) {
            std::string s = a.GetText().ToUTF8();
            if (BufferText(nc) != s) gtk_text_buffer_set_text(Buffer(nc), s.c_str(), (gint)s.size());
        } else if (p == RectControl::Prop::Style) {
            gtk_text_view_set_editable(GTK_TEXT_VIEW(nc.inner), !a.ReadOnly);
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(nc.inner),
                                        a.ScrollbarHorizontal ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(nc.outer),
                                           a.ScrollbarHorizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                           a.ScrollbarVertical ? GTK_POLICY_ALWAYS : GTK_POLICY_NEVER);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(nc.outer),
                                                a.Border ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
        }
    }

    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
    }

    void Destroy(NativeControl& nc) const override { g_signal_handlers_disconnect_by_data(Buffer(nc), &nc); }
};

const TextAreaAdapter kAdapter;
const AdapterRegistration kRegistration(TextArea::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
