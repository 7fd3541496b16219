// Combo box: a GtkComboBoxText with an entry, without completion. A chosen row and typed
// text both reach the control, which reports each real change of its text once.
#include "framework/core/Guard.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

ComboBox& Of(NativeControl& nc) {
    return static_cast<ComboBox&>(*nc.owner);
}

// Runs for the combo's and for the entry's change signals; the second of a pair finds
// nothing new.
void Sync(NativeControl* nc) {
    if (ChangeNotTaken(*nc)) return;
    const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(nc->outer));
    const std::string text = EntryText(nc->inner);
    std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
    Guarded([&] {
        if (index >= 0)
            Of(*nc).NativeChosen(index);
        else
            Of(*nc).UserChangedText(Text(text));
    });
}

void OnComboChanged(GtkComboBox*, gpointer data) {
    Sync(static_cast<NativeControl*>(data));
}
void OnEntryChanged(GtkEditable*, gpointer data) {
    Sync(static_cast<NativeControl*>(data));
}

void ReportSelection(NativeControl& nc, int start, int length) {
    Of(nc).NativeSelectionChanged(start, length);
}

// The drop-down arrow takes no keyboard focus: the combo box is one Tab stop, its entry.
void ArrowTakesNoFocus(GtkWidget* widget, gpointer) {
    if (GTK_IS_BUTTON(widget)) gtk_widget_set_can_focus(widget, FALSE);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), ArrowTakesNoFocus, nullptr);
}

class ComboBoxAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = gtk_combo_box_text_new_with_entry();
        nc.inner = gtk_bin_get_child(GTK_BIN(nc.outer));
        g_signal_connect(nc.outer, "changed", G_CALLBACK(OnComboChanged), &nc);
        g_signal_connect(nc.inner, "changed", G_CALLBACK(OnEntryChanged), &nc);
        WatchSelection(nc.inner, nc, ReportSelection);
        gtk_container_forall(GTK_CONTAINER(nc.outer), ArrowTakesNoFocus, nullptr);
        SelectAfterArrival(nc.inner);
    }

    void Focus(NativeControl& nc) const override { FocusEntryAsTheToolkit(nc.inner); }

    const char* FitCss() const override { return kFitCombo; }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        ComboBox& c = Of(nc);
        GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(nc.outer);
        if (p == RectControl::Prop::Rows)
            PushRows(combo, c);
        else if (p == RectControl::Prop::Value)
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), c.ListIndex());
        if (p == RectControl::Prop::Rows || p == RectControl::Prop::Content) {
            const std::string text = c.GetText().ToUTF8();
            if (EntryText(nc.inner) != text) gtk_entry_set_text(GTK_ENTRY(nc.inner), text.c_str());
        }
        if (p == RectControl::Prop::Selection) PushSelection(nc.inner, c.SelStart(), c.SelLength());
    }
};

const ComboBoxAdapter kAdapter;
const AdapterRegistration kRegistration(ComboBox::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
