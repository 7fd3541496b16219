// Scroll bar: a GtkScrollbar whose adjustment runs from Minimum to its largest value +
// PageStep with a page of PageStep, so its largest value is Maximum (Minimum for an empty
// range, whose thumb then fills the bar).
#include "framework/core/Guard.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/gtk/controls/ControlAdapter.h"
#include <cmath>

namespace fw::gtkb {
namespace {

ScrollBar& Of(NativeControl& nc) {
    return static_cast<ScrollBar&>(*nc.owner);
}

GtkAdjustment* Adjustment(NativeControl& nc) {
    return gtk_range_get_adjustment(GTK_RANGE(nc.inner));
}

void OnValueChanged(GtkAdjustment* adjustment, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    const int value = static_cast<int>(std::lround(gtk_adjustment_get_value(adjustment)));
    std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
    Guarded([&] { Of(*nc).NativeValue(value); });
}

class ScrollBarAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        ScrollBar& s = Of(nc);
        const auto orientation =
            s.Width() > s.Height() ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL;
        nc.outer = nc.inner = gtk_scrollbar_new(orientation, nullptr);
        g_signal_connect(Adjustment(nc), "value-changed", G_CALLBACK(OnValueChanged), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p != RectControl::Prop::Style && p != RectControl::Prop::Value) return;
        ScrollBar& s = Of(nc);
        gtk_adjustment_configure(Adjustment(nc), s.Value(), s.Minimum(), s.LargestValue() + s.PageStep(),
                                 s.LineStep(), s.PageStep(), s.PageStep());
    }

    void Destroy(NativeControl& nc) const override {
        g_signal_handlers_disconnect_by_data(Adjustment(nc), &nc);
    }
};

const ScrollBarAdapter kAdapter;
const AdapterRegistration kRegistration(ScrollBar::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
