#include "framework/gtk/GtkBackend.h"
#include "framework/core/Guard.h"
#include "framework/core/Label.h"
#include "framework/core/PushButton.h"
#include "framework/core/TextArea.h"
#include "framework/core/TextField.h"
#include <cstdio>

namespace fw::gtkb {
namespace {

std::string ColorCss(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", c.red, c.green, c.blue, c.alpha / 255.0);
    return buf;
}

void ApplyCss(NativeControl& nc) {
    if (!nc.css) {
        nc.css = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(nc.inner), GTK_STYLE_PROVIDER(nc.css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        if (nc.inner != nc.outer)
            gtk_style_context_add_provider(gtk_widget_get_style_context(nc.outer), GTK_STYLE_PROVIDER(nc.css),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_css_provider_load_from_data(nc.css, CssFor(*nc.owner).c_str(), -1, nullptr);
}

float XAlign(RectControl::Align a) {
    switch (a) {
    case RectControl::Align::Center:
        return 0.5f;
    case RectControl::Align::Right:
        return 1.0f;
    default:
        return 0.0f;
    }
}

std::string TextOf(GtkWidget* inner) {
    if (GTK_IS_ENTRY(inner)) return gtk_entry_get_text(GTK_ENTRY(inner));
    GtkTextBuffer* buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(inner));
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(buf, &a, &b);
    gchar* s = gtk_text_buffer_get_text(buf, &a, &b, TRUE);
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

void OnEntryChanged(GtkEditable*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (nc->updating) return;
    std::string t = TextOf(nc->inner);
    Guarded([&] { static_cast<TextField*>(nc->owner)->UserChangedText(Text(t)); });
}

void OnBufferChanged(GtkTextBuffer*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (nc->updating) return;
    std::string t = TextOf(nc->inner);
    Guarded([&] { static_cast<TextArea*>(nc->owner)->UserChangedText(Text(t)); });
}

void OnClicked(GtkButton*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    auto* b = static_cast<PushButton*>(nc->owner);
    std::shared_ptr<Control> keep = b->weak_from_this().lock();
    Guarded([b] { b->Push(); });
}

gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    RectControl* c = nc->owner;
    if (event->type != GDK_BUTTON_PRESS || !c->MouseDown) return FALSE;
    std::shared_ptr<Control> keep = c->weak_from_this().lock();
    bool claimed = false;
    Guarded([&] { claimed = c->MouseDown(*c, int(event->x), int(event->y)); });
    return claimed;
}

void Describe(GtkWidget* w, RectControl& c) {
    // The control's name is its accessible description, so a person's tools (and tests)
    // can tell controls apart without changing what they read out.
    AtkObject* acc = gtk_widget_get_accessible(w);
    if (acc) atk_object_set_description(acc, c.Name().ToUTF8().c_str());
    gtk_widget_set_name(w, c.Name().ToUTF8().c_str());
}

void PushContent(NativeControl& nc) {
    RectControl& c = *nc.owner;
    nc.updating = true;
    if (auto* l = dynamic_cast<Label*>(&c)) {
        gtk_label_set_text(GTK_LABEL(nc.inner), l->GetText().ToUTF8().c_str());
    } else if (auto* b = dynamic_cast<PushButton*>(&c)) {
        gtk_button_set_label(GTK_BUTTON(nc.inner), b->Caption().ToUTF8().c_str());
    } else if (auto* f = dynamic_cast<TextField*>(&c)) {
        if (TextOf(nc.inner) != f->GetText().ToUTF8())
            gtk_entry_set_text(GTK_ENTRY(nc.inner), f->GetText().ToUTF8().c_str());
    } else if (auto* a = dynamic_cast<TextArea*>(&c)) {
        if (TextOf(nc.inner) != a->GetText().ToUTF8()) {
            std::string s = a->GetText().ToUTF8();
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(nc.inner)), s.c_str(),
                                     (gint)s.size());
        }
    }
    nc.updating = false;
}

void PushStyle(NativeControl& nc) {
    RectControl& c = *nc.owner;
    if (auto* l = dynamic_cast<Label*>(&c)) {
        gtk_label_set_xalign(GTK_LABEL(nc.inner), XAlign(l->Alignment()));
        gtk_label_set_yalign(GTK_LABEL(nc.inner), 0.0f);
        gtk_label_set_justify(GTK_LABEL(nc.inner),
                              l->Alignment() == RectControl::Align::Center  ? GTK_JUSTIFY_CENTER
                              : l->Alignment() == RectControl::Align::Right ? GTK_JUSTIFY_RIGHT
                                                                            : GTK_JUSTIFY_LEFT);
        gtk_label_set_line_wrap(GTK_LABEL(nc.inner), l->Multiline);
        gtk_label_set_selectable(GTK_LABEL(nc.inner), l->Selectable);
    } else if (auto* f = dynamic_cast<TextField*>(&c)) {
        gtk_entry_set_visibility(GTK_ENTRY(nc.inner), !f->Password);
        gtk_entry_set_max_length(GTK_ENTRY(nc.inner), f->MaximumCharacters > 0 ? f->MaximumCharacters : 0);
        gtk_editable_set_editable(GTK_EDITABLE(nc.inner), !f->ReadOnly);
        gtk_entry_set_has_frame(GTK_ENTRY(nc.inner), f->Border);
        gtk_entry_set_activates_default(GTK_ENTRY(nc.inner), TRUE);
    } else if (auto* a = dynamic_cast<TextArea*>(&c)) {
        gtk_text_view_set_editable(GTK_TEXT_VIEW(nc.inner), !a->ReadOnly);
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(nc.inner),
                                    a->ScrollbarHorizontal ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(nc.outer),
                                       a->ScrollbarHorizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                       a->ScrollbarVertical ? GTK_POLICY_ALWAYS : GTK_POLICY_NEVER);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(nc.outer),
                                            a->Border ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
    }
    ApplyCss(nc);
}

GtkWidget* Parent(Window& w) {
    return NW(w)->content;
}

} // namespace

std::string CssFor(RectControl& c) {
    std::string css = "* {";
    if (c.TextFont() != Text("System") && !c.TextFont().IsEmpty())
        css += " font-family: \"" + c.TextFont().ToUTF8() + "\";";
    // Layouts are designed at 72 dots an inch, where a point is a pixel.
    if (c.TextSize() > 0) css += " font-size: " + std::to_string(static_cast<int>(c.TextSize())) + "px;";
    if (c.Bold()) css += " font-weight: bold;";
    if (c.Italic()) css += " font-style: italic;";
    if (c.Underline()) css += " text-decoration-line: underline;";
    if (dynamic_cast<Label*>(&c) || dynamic_cast<TextField*>(&c) || dynamic_cast<TextArea*>(&c))
        css += " color: " + ColorCss(c.TextColor()) + ";";
    if (auto* f = dynamic_cast<TextField*>(&c))
        css += " background-color: " + ColorCss(f->BackgroundColor) + ";";
    css += " }";
    return css;
}

void AddControl(Window& w, RectControl& c) {
    if (c.native || !NW(w)) return;
    auto* nc = new NativeControl;
    nc->owner = &c;
    if (dynamic_cast<Label*>(&c)) {
        nc->inner = gtk_label_new("");
        nc->outer = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(nc->outer), FALSE);
        gtk_container_add(GTK_CONTAINER(nc->outer), nc->inner);
        gtk_widget_set_can_focus(nc->inner, FALSE);
    } else if (dynamic_cast<PushButton*>(&c)) {
        nc->outer = nc->inner = gtk_button_new_with_label("");
        g_signal_connect(nc->inner, "clicked", G_CALLBACK(OnClicked), nc);
    } else if (dynamic_cast<TextField*>(&c)) {
        nc->outer = nc->inner = gtk_entry_new();
        g_signal_connect(nc->inner, "changed", G_CALLBACK(OnEntryChanged), nc);
    } else if (dynamic_cast<TextArea*>(&c)) {
        nc->outer = gtk_scrolled_window_new(nullptr, nullptr);
        nc->inner = gtk_text_view_new();
        gtk_container_add(GTK_CONTAINER(nc->outer), nc->inner);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(nc->inner)), "changed",
                         G_CALLBACK(OnBufferChanged), nc);
    } else {
        delete nc; // not a control this display shows
        return;
    }
    c.native = nc;
    gtk_widget_add_events(nc->outer, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(nc->outer, "button-press-event", G_CALLBACK(OnButtonPress), nc);
    Describe(nc->inner, c);
    gtk_widget_set_size_request(nc->outer, c.Width(), c.Height());
    gtk_layout_put(GTK_LAYOUT(Parent(w)), nc->outer, c.Left(), c.Top());
    PushContent(*nc);
    PushStyle(*nc);
    gtk_widget_set_sensitive(nc->outer, c.Enabled());
    if (gtk_widget_get_visible(Parent(w))) {
        gtk_widget_show_all(nc->outer);
        if (!c.Visible()) gtk_widget_hide(nc->outer);
    }
    if (auto* b = dynamic_cast<PushButton*>(&c); b && b->Default) {
        gtk_widget_set_can_default(nc->inner, TRUE);
        gtk_window_set_default(GTK_WINDOW(NW(w)->window), nc->inner);
    }
}

void UpdateControl(RectControl& c, RectControl::Prop p) {
    NativeControl* nc = NC(c);
    if (!nc) return;
    switch (p) {
    case RectControl::Prop::Geometry:
        gtk_widget_set_size_request(nc->outer, c.Width(), c.Height());
        if (GtkWidget* parent = gtk_widget_get_parent(nc->outer))
            gtk_layout_move(GTK_LAYOUT(parent), nc->outer, c.Left(), c.Top());
        break;
    case RectControl::Prop::Visible:
        gtk_widget_set_visible(nc->outer, c.Visible());
        break;
    case RectControl::Prop::Enabled:
        gtk_widget_set_sensitive(nc->outer, c.Enabled());
        break;
    case RectControl::Prop::Font:
    case RectControl::Prop::TextColor:
        ApplyCss(*nc);
        break;
    case RectControl::Prop::Content:
        PushContent(*nc);
        break;
    case RectControl::Prop::Style:
        PushStyle(*nc);
        break;
    case RectControl::Prop::Focus:
        gtk_widget_grab_focus(nc->inner);
        if (GTK_IS_ENTRY(nc->inner)) gtk_editable_select_region(GTK_EDITABLE(nc->inner), 0, -1);
        break;
    }
}

void DestroyControl(RectControl& c) {
    NativeControl* nc = NC(c);
    if (!nc) return;
    g_signal_handlers_disconnect_by_data(nc->inner, nc);
    g_signal_handlers_disconnect_by_data(nc->outer, nc);
    if (GTK_IS_TEXT_VIEW(nc->inner))
        g_signal_handlers_disconnect_by_data(gtk_text_view_get_buffer(GTK_TEXT_VIEW(nc->inner)), nc);
    if (nc->css) g_object_unref(nc->css);
    gtk_widget_destroy(nc->outer);
    c.native = nullptr;
    delete nc;
}

} // namespace fw::gtkb
