#include "framework/core/CaptionLabel.h"

#include <algorithm>
#include <limits>

namespace fw {
namespace {

// Slack for labels drawn a few pixels over their control's edge.
constexpr int kSlack = 4;
// The farthest a control below a label may start from the label's bottom.
constexpr int kMaxGapBelow = 40;

// The gap between the label and a control right of it on its row, or -1.
int GapOnRow(const RectControl& label, const RectControl& c) {
    const int middle = label.Top() + label.Height() / 2;
    if (middle < c.Top() - kSlack || middle > c.Top() + c.Height() + kSlack) return -1;
    const int right = label.Left() + label.Width();
    if (right > c.Left() + kSlack) return -1;
    return std::max(0, c.Left() - right);
}

// The gap between the label and a control below it over its columns, or -1.
int GapBelow(const RectControl& label, const RectControl& c) {
    const int bottom = label.Top() + label.Height();
    if (bottom > c.Top() + kSlack || c.Top() - bottom > kMaxGapBelow) return -1;
    if (label.Left() >= c.Left() + c.Width() || label.Left() + label.Width() <= c.Left()) return -1;
    return std::max(0, c.Top() - bottom);
}

struct Neighbour {
    const RectControl* control = nullptr;
    int gap = std::numeric_limits<int>::max();
};

bool ShowsText(const Label& label) {
    return label.Visible() && !label.GetText().Trim().IsEmpty();
}

// Whether a reader of the window sees the control: hidden controls and empty labels stand
// nowhere, except the one asked about, which a label names whether or not it is shown now.
bool Seen(const RectControl& c, const RectControl& asked) {
    if (&c == &asked) return true;
    if (const auto* label = dynamic_cast<const Label*>(&c)) return ShowsText(*label);
    return c.Visible();
}

// The nearest control on the label's side that gap measures.
Neighbour Nearest(const Window& window, const Label& label, const RectControl& asked,
                  int (*gap)(const RectControl&, const RectControl&)) {
    Neighbour best;
    for (const auto& other : window.Controls()) {
        const RectControl* c = other->AsRect();
        if (!c || c == &label || !Seen(*c, asked)) continue;
        const int g = gap(label, *c);
        if (g >= 0 && g < best.gap) best = {c, g};
    }
    return best;
}

} // namespace

Label* CaptionLabelOf(const Window& window, const RectControl& control) {
    if (!control.NamedByLabel() || !control.AccessibleName.IsEmpty()) return nullptr;
    Label* beside = nullptr;
    Label* above = nullptr;
    int besideGap = std::numeric_limits<int>::max(), aboveGap = besideGap;
    for (const auto& other : window.Controls()) {
        auto* label = dynamic_cast<Label*>(other.get());
        if (!label || label == &control || !ShowsText(*label)) continue;
        const Neighbour onRow = Nearest(window, *label, control, GapOnRow);
        // A button beside the label names itself: the label's field is then the one below it.
        if (onRow.control && onRow.control->NamedByLabel()) {
            if (onRow.control == &control && onRow.gap < besideGap) beside = label, besideGap = onRow.gap;
            continue;
        }
        const Neighbour below = Nearest(window, *label, control, GapBelow);
        if (below.control == &control && below.gap < aboveGap) above = label, aboveGap = below.gap;
    }
    return beside ? beside : above;
}

} // namespace fw
