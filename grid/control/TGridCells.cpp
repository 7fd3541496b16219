// Drawing one body cell by its type: text, pictures, check-box and radio lists, sliders
// and progress bars.
#include "framework/core/Picture.h"
#include "framework/core/Rounding.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "grid/engine/ChoiceItems.h"
#include "grid/engine/ShownText.h"
#include "kit/KitText.h"
#include "view/TextBox.h"
#include "view/ViewHelpers.h"

#include <algorithm>

namespace {

// Minimum and maximum of a slider or progress cell: the first field, at least 0, and the
// second, at most 10^12.
void CellRange(const fw::Text& choices, double& minimum, double& maximum) {
    // The fields are 1-based: choices "5,50" give minimum 5 and maximum 50. A negative first field
    // is raised to 0, and the second is capped at 10^12.
    minimum = std::max(0.0, fw::Val(choices.NthField(",", 1)));
    maximum = std::min(fw::Val(choices.NthField(",", 2)), 1000000000000.0);
}

// (v - minimum) / (maximum - minimum), 0 for an empty range: the knob or the bar then
// stays at its start.
double RangeRatio(double v, double minimum, double maximum) {
    // For example, v 25 in 0..50 gives 0.5. The result is not clamped here, so a value outside the
    // range gives a ratio below 0 or above 1.
    return maximum == minimum ? 0.0 : (v - minimum) / (maximum - minimum);
}

} // namespace

fw::Text TGrid::ShownPart(const fw::Text& value, int64_t top, int64_t bottom, int64_t width) {
    // One line more than fit: the drawing's vertical placement may show part of it.
    const int64_t lineHeight = std::max<int64_t>(1, StringHeight(value));
    // For example, a cell 40 px tall with 15 px lines gives 40/15 + 1 = 3 lines.
    return grid::ShownText(value, (bottom - top) / lineHeight + 1, width);
}

void TGrid::DrawCell(int64_t row, int64_t column, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    fw::Text value = ReadValue(column, row);
    // The host's formatting event works on this local copy before the cell type decides what is
    // drawn.
    if (fZuGrid) fZuGrid->DoCellFormatText(column, row, value);
    const int64_t type = fCellType(column, row);
    const PicturePtr& picture = fCellPicture(column, row);
    if (type == grid::CellType::Picture) {
        // A picture cell without a picture keeps only the background that DrawBodyCell has already
        // framed.
        if (!picture) return;
        if (fStretchPicturesToFit) {
            DrawPictureAt(picture, left, top, right - left, bottom - top);
            return;
        }
        // Unstretched, only the picture's top-left part that fits is used: a 100×80 picture in a
        // 60×40 cell gives a 60×40 copy.
        const int64_t w = std::min<int64_t>(picture->Width(), right - left);
        const int64_t h = std::min<int64_t>(picture->Height(), bottom - top);
        if (w <= 0 || h <= 0) return;
        PicturePtr copy = fw::Picture::Make(w, h, 32);
        if (fw::Graphics* g = copy->Graphics())
            g->DrawPicture(*picture, 0, 0, static_cast<int>(w), static_cast<int>(h), 0, 0,
                           static_cast<int>(w), static_cast<int>(h));
        int64_t x = left, y = top;
        // Alignment is measured against the whole cell with the copy's size, so a clipped picture
        // has no spare space and is not shifted.
        DrawAlignPicture(copy, x, y, right - left, bottom - top);
        DrawPictureAt(copy, x, y, w, h);
    } else if (type == grid::CellType::PictureWithText) {
        int64_t pw = 0;
        if (picture) {
            // The picture sits 2 px inside the cell within a 4 px margin. pw is floored at 0
            // afterwards so the text never starts left of left + 8.
            pw = std::min<int64_t>(picture->Width(), right - left - 4);
            const int64_t ph = std::min<int64_t>(picture->Height(), bottom - top - 4);
            if (pw > 0 && ph > 0) DrawPictureAt(picture, left + 2, top + 2, pw, ph);
            pw = std::max<int64_t>(pw, 0);
        }
        const fw::Text text =
            LengthAdjustedName(ShownPart(value, top, bottom, right - left - pw - 12), right - left - pw - 12);
        ViewConst::TextBox(text, top + 4, left + pw + 8, bottom, right - 4, fCellTextJustify(column, row),
                           true);
    } else if (type == grid::CellType::CheckboxList || type == grid::CellType::RadioList) {
        int64_t itemTop = top, itemLeft = left;
        const bool checkbox = type == grid::CellType::CheckboxList;
        // The value is read as a comma list: an item counts as checked when it is one of the
        // value's fields.
        grid::ForEachChoice(fCellChoices(column, row), [&](const fw::Text& item) {
            if (!ChoiceItemShown(itemTop, itemLeft, bottom, right)) return false;
            DrawCheckboxRadio(itemTop, itemLeft, bottom, right, checkbox,
                              ViewConst::FindField(value, ",", item) > 0, item);
            return true;
        });
    } else if (type == grid::CellType::Slider) {
        DrawSlider(column, row, top, left, bottom, right);
    } else if (type == grid::CellType::ProgressBar) {
        DrawProgress(column, row, top, left, bottom, right);
    } else {
        const fw::Text text =
            LengthAdjustedName(ShownPart(value, top, bottom, right - left - 8), right - left - 8);
        ViewConst::TextBox(text, top + 4, left + 4, bottom, right - 4, fCellTextJustify(column, row), true);
    }
}

bool TGrid::ChoiceItemShown(int64_t itemTop, int64_t itemLeft, int64_t bottom, int64_t right) const {
    // An item needs more than 16 px below its top and more than 5 px beside its left.
    return itemTop + 16 < bottom && itemLeft + 5 < right;
}

void TGrid::DrawCheckboxRadio(int64_t& t, int64_t& l, int64_t bottom, int64_t right, bool checkbox,
                              bool checked, const fw::Text& text) {
    if (t + 16 >= bottom) return;
    if (checkbox) {
        // The box is a 12 px square inset 5 px, and a check is drawn as its two diagonals.
        FrameRoundRect(t + 5, l + 5, t + 17, l + 17, 2, 2);
        if (checked) {
            Line(l + 6, t + 6, l + 16, t + 16);
            Line(l + 6, t + 16, l + 16, t + 6);
        }
    } else {
        FrameOval(t + 4, l + 4, t + 18, l + 18);
        if (checked) {
            // The dot is filled with the pen color, and the fill is set back to white afterwards.
            fFillColor = fPenColor;
            FrameOval(t + 8, l + 8, t + 14, l + 14);
            fFillColor = ViewConst::GetColor("255.255.255");
        }
    }
    ViewConst::TextBox(text, t + fTextSize, l + 22, t + 16, right - 4, -2, true);
    // t and l are the caller's item position: a vertical list moves 18 px down, and a horizontal
    // one moves right by the text width plus 26 px.
    if (fVerticalCheckboxRadioList)
        t += 18;
    else
        l += StringWidth(text) + 26;
}

double TGrid::RangeCellRatio(int64_t column, int64_t row) {
    // Setting the pen here gives both slider and progress cells a black outline.
    fPenColor = ViewConst::GetColor("0.0.0");
    double minimum = 0, maximum = 0;
    CellRange(fCellChoices(column, row), minimum, maximum);
    return RangeRatio(fw::Val(ReadValue(column, row)), minimum, maximum);
}

void TGrid::DrawSlider(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                       int64_t right) {
    const double ratio = RangeCellRatio(column, row);
    fFillColor = ViewConst::GetColor("200.200.200");
    FrameRect(top + 8, left + 6, top + 13, right - 6);
    // The knob's centre is placed along the track inset 6 px on each side: left 0, right 112 and
    // ratio 0.5 give 6 + 50 = 56.
    const int64_t x = left + 6 + fw::Round(static_cast<double>(right - left - 12) * ratio);
    fFillColor = fCellTextColor(column, row);
    // The knob is 6 px wide, is filled with the cell's text color and stands over the 5 px track.
    // PenNormal then restores the pen.
    FrameRect(top + 4, x - 3, top + 17, x + 3);
    PenNormal();
}

void TGrid::DrawProgress(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                         int64_t right) {
    const double ratio = RangeCellRatio(column, row);
    fFillColor = ViewConst::GetColor("229.229.229");
    FrameRect(top + 4, left + 6, top + 17, right - 6);
    // The bar starts 1 px inside the trough, and its right edge is capped at right - 7: left 0,
    // right 114 and ratio 1 give 7 + 100 = 107.
    const int64_t b = std::min<int64_t>(right - 7, left + 7 + fw::Round(ratio * double(right - left - 14)));
    fPenColor = fFillColor = fCellTextColor(column, row);
    FrameRect(top + 5, left + 7, top + 16, b);
    PenNormal();
}

void TGrid::DrawAlignPicture(const PicturePtr& picture, int64_t& left, int64_t& top, int64_t width,
                             int64_t height) {
    if (!picture) return;
    const int64_t dx = width - picture->Width(), dy = height - picture->Height();
    static const int kColumn[] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2}; // 0 none, 1 half, 2 whole
    static const int kRow[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    // Alignments outside 1..9 use entry 0 and leave the picture where it is.
    const int64_t a = fPictureAlignment >= 1 && fPictureAlignment <= 9 ? fPictureAlignment : 0;
    // dx and dy are negative when the picture is larger than the area, so a shift then moves it up
    // or left.
    left += kColumn[a] == 2 ? dx : (kColumn[a] == 1 ? dx / 2 : 0);
    top += kRow[a] == 2 ? dy : (kRow[a] == 1 ? dy / 2 : 0);
}
