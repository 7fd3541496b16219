// Popup menu: a GtkComboBoxText without entry. The framework owns the rows and the
// selection; the widget's own change signals (removing the active row, choosing the same
// row) are absorbed here, so the control's Change fires once for each real change.
#include "framework/core/Guard.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

PopupMenu& Of(NativeControl& nc) {
    return static_cast<PopupMenu&>(*nc.owner);
}

void OnChanged(GtkComboBox* combo, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    const int index = gtk_combo_box_get_active(combo);
    std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
    Guarded([&] { Of(*nc).NativeChosen(index); });
}

class PopupMenuAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_combo_box_text_new();
        g_signal_connect(nc.inner, "changed", G_CALLBACK(OnChanged), &nc);
    }

    const char* FitCss() const override { return kFitCombo; }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p == RectControl::Prop::Rows)
            PushRows(GTK_COMBO_BOX_TEXT(nc.inner), Of(nc));
        else if (p == RectControl::Prop::Value)
            gtk_combo_box_set_active(GTK_COMBO_BOX(nc.inner), Of(nc).ListIndex());
    }
};

const PopupMenuAdapter kAdapter;
const AdapterRegistration kRegistration(PopupMenu::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
