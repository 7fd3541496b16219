// The mouse side of check-box lists, radio lists and sliders.
#include "framework/core/Rounding.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "grid/engine/ChoiceItems.h"
#include "kit/KitText.h"
#include "view/ViewHelpers.h"

#include <algorithm>

// Works on the selected cell, not on the cell under the point, and only for an enabled check-box
// or radio list. Each item's hit box runs from its left edge to its text width plus 24 across and
// 18 down. Items sit 18 apart down a vertical list, or text width plus 26 apart across a row.
// Example: an item 40 wide at left 100 is hit for 100 < x < 164, and the next item starts at 166.
void TGrid::CheckboxRadioClick(int64_t x, int64_t y) {
    const int64_t c = fSelectedColumn, r = fSelectedRow;
    if (!fCellEnabled(c, r)) return;
    const int64_t type = fCellType(c, r);
    if (type != grid::CellType::CheckboxList && type != grid::CellType::RadioList) return;
    const fw::Text old = ReadValue(c, r), choices = fCellChoices(c, r);
    // Items are measured in the cell's own text state, as they were drawn, and the walk
    // stops where the drawing stops: an item that is not drawn cannot be hit.
    const fw::Color pen = fPenColor;
    const bool bold = fTextBold, italic = fTextItalic, underline = fTextUnderline;
    const int64_t size = fTextSize;
    const fw::Text font = fTextFont;
    SetCellTextState(c, r);
    fw::Text work = old;
    fw::Text chosen;
    bool hit = false;
    int64_t t = fSelectionTop, l = fSelectionLeft;
    grid::ForEachChoice(choices, [&](const fw::Text& item) {
        if (!ChoiceItemShown(t, l, fSelectionBottom, fSelectionRight)) return false;
        const int64_t w = StringWidth(item);
        const bool itemHit = l < x && x < l + w + 24 && t < y && y < t + 18;
        if (type == grid::CellType::RadioList) {
            if (itemHit) chosen = item;
        } else {
            // The value is the comma list of checked items, and a positive position means the item
            // is listed. A hit flips the item, which is then added or deleted so the list matches
            // the flag.
            bool checked = ViewConst::FindField(work, ",", item) > 0;
            if (itemHit) checked = !checked;
            if (checked && ViewConst::FindField(work, ",", item) == 0)
                work = ViewConst::AddNthField(work, ",", item);
            if (!checked) work = ViewConst::DeleteNthField(work, ",", ViewConst::FindField(work, ",", item));
        }
        hit = hit || itemHit;
        if (fVerticalCheckboxRadioList)
            t += 18;
        else
            l += w + 26;
        return true;
    });
    // Puts back the text state that SetCellTextState replaced, so the measuring leaves no trace on
    // later drawing.
    fPenColor = pen;
    fTextBold = bold;
    fTextItalic = italic;
    fTextUnderline = underline;
    fTextSize = size;
    fTextFont = font;
    // A radio click outside every item keeps the old value. When more than one item is hit, the
    // last one wins.
    if (type == grid::CellType::RadioList) work = hit ? chosen : old;
    WriteValue(c, r, work);
    // The value is written even when unchanged, but the change event is raised only when it
    // differs ignoring case.
    if (!old.EqualsIgnoreCase(work)) Control().DoCellChanged(c, r);
    if (hit) Draw(false);
}

// Choices hold "minimum,maximum": the minimum is raised to 0 and the maximum is capped at 1e12. A
// 6-pixel margin at each end gives the extremes, and points between map linearly. Example: left 0,
// right 112, range 0 to 100, x = 56 gives 50/100 × 100 = 50. The slider is redrawn even when the
// point lies outside the cell.
void TGrid::CheckSlider(int64_t x, int64_t y) {
    const int64_t c = fSelectedColumn, r = fSelectedRow;
    if (!fCellEnabled(c, r) || fCellType(c, r) != grid::CellType::Slider) return;
    fEnableDraw = true;
    if (ViewConst::PtInRect(fSelectionTop, fSelectionLeft, fSelectionBottom, fSelectionRight, x, y)) {
        fMovingSlider = true;
        const fw::Text choices = fCellChoices(c, r);
        const double minimum = std::max(0.0, fw::Val(choices.NthField(",", 1)));
        const double maximum = std::min(fw::Val(choices.NthField(",", 2)), 1000000000000.0);
        const int64_t L = fSelectionLeft, R = fSelectionRight;
        double v = minimum;
        if (x <= L + 6)
            v = minimum;
        else if (x >= R - 6)
            v = maximum;
        else
            v = minimum +
                static_cast<double>(fw::Round(double(x - L - 6) / double(R - L - 12) * (maximum - minimum)));
        WriteValue(c, r, fw::Str(fw::Round(v)));
    }
    DrawSlider(c, r, fSelectionTop, fSelectionLeft, fSelectionBottom, fSelectionRight);
}
