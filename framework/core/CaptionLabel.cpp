#include "framework/core/CaptionLabel.h"

#include <algorithm>
#include <limits>

namespace fw {
namespace {

// Slack for labels drawn a few pixels over their control's edge.
constexpr int kSlack = 4;
// The farthest a label above a control may end from its top.
constexpr int kMaxGapAbove = 40;

// The gap between a label left of the control on its row and the control, or -1.
int GapOnRow(const RectControl& label, const RectControl& c) {
    const int middle = label.Top() + label.Height() / 2;
    if (middle < c.Top() - kSlack || middle > c.Top() + c.Height() + kSlack) return -1;
    const int right = label.Left() + label.Width();
    if (right > c.Left() + kSlack) return -1;
    return std::max(0, c.Left() - right);
}

// The gap between a label above the control over its columns and the control, or -1.
int GapAbove(const RectControl& label, const RectControl& c) {
    const int bottom = label.Top() + label.Height();
    if (bottom > c.Top() + kSlack || c.Top() - bottom > kMaxGapAbove) return -1;
    if (label.Left() >= c.Left() + c.Width() || label.Left() + label.Width() <= c.Left()) return -1;
    return std::max(0, c.Top() - bottom);
}

Label* Nearest(const Window& window, const RectControl& c,
               int (*gap)(const RectControl&, const RectControl&)) {
    Label* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const auto& other : window.Controls()) {
        auto* label = dynamic_cast<Label*>(other.get());
        if (!label || !label->Visible() || label->GetText().Trim().IsEmpty()) continue;
        const int g = gap(*label, c);
        if (g >= 0 && g < bestGap) best = label, bestGap = g;
    }
    return best;
}

} // namespace

Label* CaptionLabelOf(const Window& window, const RectControl& control) {
    if (!control.NamedByLabel() || !control.AccessibleName.IsEmpty()) return nullptr;
    if (Label* beside = Nearest(window, control, GapOnRow)) return beside;
    return Nearest(window, control, GapAbove);
}

} // namespace fw
