/*
 * Keeps value_ between minimum_ and LargestValue(): each range or design change re-applies the
 * current value through SetValue, which clamps it and fires ValueChanged only on a real change.
 */
#include "framework/core/controls/ScrollBar.h"
#include <algorithm>

namespace fw {

void ScrollBar::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    // Steps below 1 become 1.
    lineStep_ = std::max(1, d.lineStep);
    pageStep_ = std::max(1, d.pageStep);
    minimum_ = d.minimum;
    maximum_ = std::max(d.minimum, d.maximum);
    RangeChanged();
    SetValue(d.value);
}

void ScrollBar::SetMinimum(int m) {
    minimum_ = m;
    maximum_ = std::max(maximum_, m);
    RangeChanged();
}

void ScrollBar::SetMaximum(int m) {
    // The minimum is not raised here: a maximum of 10 under a minimum of 20 holds the value at 20.
    maximum_ = m;
    RangeChanged();
}

void ScrollBar::SetLineStep(int s) {
    lineStep_ = std::max(1, s);
    Changed(Prop::Style);
}

void ScrollBar::SetPageStep(int s) {
    pageStep_ = std::max(1, s);
    Changed(Prop::Style);
}

void ScrollBar::RangeChanged() {
    Changed(Prop::Style);
    SetValue(value_);
}

void ScrollBar::SetValue(int v) {
    v = std::clamp(v, minimum_, LargestValue());
    if (v == value_) return;
    value_ = v;
    Changed(Prop::Value);
    if (ValueChanged) ValueChanged(*this);
}

} // namespace fw
