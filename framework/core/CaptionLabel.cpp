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
// nowhere.
bool Seen(const RectControl& c) {
    if (const auto* label = dynamic_cast<const Label*>(&c)) return ShowsText(*label);
    return c.Visible();
}

// The nearest control on the label's side that gap measures.
Neighbour Nearest(const Window& window, const Label& label,
                  int (*gap)(const RectControl&, const RectControl&)) {
    Neighbour best;
    for (const auto& other : window.Controls()) {
        const RectControl* c = other->AsRect();
        if (!c || c == &label || !Seen(*c)) continue;
        const int g = gap(label, *c);
        if (g >= 0 && g < best.gap) best = {c, g};
    }
    return best;
}

struct Claim {
    Label* label;
    int gap;
};
using Claims = std::unordered_map<const RectControl*, Claim>;

// The nearer of two labels that both have the control as their neighbour names it.
void Keep(Claims& claims, const Neighbour& n, Label& label) {
    auto [it, added] = claims.try_emplace(n.control, Claim{&label, n.gap});
    if (!added && n.gap < it->second.gap) it->second = {&label, n.gap};
}

} // namespace

std::unordered_map<const RectControl*, Label*> CaptionLabels(const Window& window) {
    Claims beside, above;
    for (const auto& other : window.Controls()) {
        auto* label = dynamic_cast<Label*>(other.get());
        if (!label || !ShowsText(*label)) continue;
        const Neighbour onRow = Nearest(window, *label, GapOnRow);
        // A button beside the label names itself: the label's field is then the one below it.
        if (onRow.control && onRow.control->NamedByLabel()) {
            Keep(beside, onRow, *label);
            continue;
        }
        const Neighbour below = Nearest(window, *label, GapBelow);
        if (below.control) Keep(above, below, *label);
    }
    // A label beside the control names it before one above it.
    for (const auto& [control, claim] : above)
        beside.try_emplace(control, claim);
    std::unordered_map<const RectControl*, Label*> names;
    for (const auto& [control, claim] : beside)
        if (control->NamedByLabel() && control->AccessibleName.IsEmpty()) names.emplace(control, claim.label);
    return names;
}

Label* CaptionLabelOf(const Window& window, const RectControl& control) {
    const auto names = CaptionLabels(window);
    const auto it = names.find(&control);
    return it == names.end() ? nullptr : it->second;
}

} // namespace fw
