#include "tools/common/MessageFit.h"

#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"

#include <algorithm>
#include <cmath>

namespace ViewConst {
namespace {

// The design's margins and limits (MessageModal: label at 20, 14, at most 532 x 177; the
// button row 20 high, 12 under the label and 20 above the bottom edge).
constexpr int kMargin = 20, kLabelTop = 14, kMostWidth = 532, kMostHeight = 177, kLeastWidth = 240;
constexpr int kRowGap = 12, kButtonHeight = 20, kButtonWidth = 80, kSlack = 8;

} // namespace

void FitMessageToText(MessageModal& box, const fw::Text& text, int mostHeight) {
    fw::PicturePtr scratch = fw::Picture::Make(1, 1);
    fw::Graphics* g = scratch ? scratch->Graphics() : nullptr;
    fw::Label& label = box.MessageText();
    if (!g) return;
    g->TextFont = label.TextFont().ToUTF8();
    g->TextSize = label.TextSize();
    double widest = 0;
    int lines = 0;
    for (const fw::Text& line : text.Split("\n")) {
        const double width = g->StringWidth(line);
        widest = std::max(widest, width);
        lines += std::max(1, static_cast<int>(std::ceil(width / (kMostWidth - kSlack))));
    }
    const int width = std::clamp(static_cast<int>(std::ceil(widest)) + kSlack, kLeastWidth, kMostWidth);
    const int height = std::clamp(static_cast<int>(std::ceil(lines * g->TextHeight())) + kSlack,
                                  kButtonHeight, std::max(kMostHeight, mostHeight));
    label.SetBounds(kMargin, kLabelTop, width, height);
    const int buttonTop = kLabelTop + height + kRowGap;
    box.SetSize(width + 2 * kMargin, buttonTop + kButtonHeight + kMargin);
    // The visible buttons side by side at the right end, Btn3 last.
    int right = width + kMargin;
    for (fw::PushButton* button : {&box.Btn3(), &box.Btn2(), &box.Btn1()}) {
        button->SetTop(buttonTop);
        if (!button->Visible()) continue;
        button->SetLeft(right - kButtonWidth);
        right -= kButtonWidth + kRowGap;
    }
}

} // namespace ViewConst
