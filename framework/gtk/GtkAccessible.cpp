// What a screen reader hears of a control: its name (its caption, the label that names it,
// or the name its program gives it), and its description (what it does, or nothing). The
// control's own identifier goes to the accessible id, which tools and tests read and screen
// readers do not.
#include "framework/core/CaptionLabel.h"
#include "framework/gtk/GtkBackend.h"

#include <string>

namespace fw::gtkb {

void DescribeControl(GtkWidget* widget, RectControl& c) {
    gtk_widget_set_name(widget, c.Name().ToUTF8().c_str());
    AtkObject* acc = gtk_widget_get_accessible(widget);
    if (!acc) return;
    atk_object_set_accessible_id(acc, c.Name().ToUTF8().c_str());
    if (!c.HelpTag.IsEmpty()) atk_object_set_description(acc, c.HelpTag.ToUTF8().c_str());
    if (!c.AccessibleName.IsEmpty()) atk_object_set_name(acc, c.AccessibleName.ToUTF8().c_str());
}

// Each control without a caption of its own takes its name from the label beside or above
// it, and the two are related both ways (labelled by, label for).
void NameByLabels(Window& w) {
    for (const auto& control : w.Controls()) {
        RectControl* c = control->AsRect();
        NativeControl* nc = c ? NC(*c) : nullptr;
        if (!nc || !c->NamedByLabel()) continue;
        Label* label = CaptionLabelOf(w, *c);
        NativeControl* ln = label ? NC(*label) : nullptr;
        if (!ln || !GTK_IS_LABEL(ln->inner)) continue;
        AtkObject* acc = gtk_widget_get_accessible(nc->inner);
        AtkObject* labelAcc = gtk_widget_get_accessible(ln->inner);
        if (!acc || !labelAcc) continue;
        // Set only when it changes: a screen reader hears of every change.
        const std::string name = label->GetText().Trim().ToUTF8();
        const char* now = atk_object_get_name(acc);
        if (!now || name != now) atk_object_set_name(acc, name.c_str());
        // Each call adds a target only once.
        atk_object_add_relationship(acc, ATK_RELATION_LABELLED_BY, labelAcc);
        atk_object_add_relationship(labelAcc, ATK_RELATION_LABEL_FOR, acc);
    }
}

} // namespace fw::gtkb
