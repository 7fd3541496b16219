// Cells and rectangles of cells through the system clipboard, the range selection and
// the grid's own range clipboard.
#include "framework/core/Clipboard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Picture.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/core/controls/TextField.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "grid/engine/GridRangeText.h"
#include "kit/KitGlobals.h"
#include "view/ViewHelpers.h"

#include <algorithm>

namespace {

const char* const kRangeCountMismatch = "Number of values in clipboard does not match selected cell range.";

} // namespace

void TGrid::CellCopy(int64_t column, int64_t row) {
    fw::Clipboard clipboard;
    const fw::Text text = ReadValue(column, row);
    // A picture cell puts only its picture on the clipboard, as PNG, and puts nothing when it has
    // none. Every other cell puts the text that ReadValue gives.
    if (fCellType(column, row) == grid::CellType::Picture) {
        const PicturePtr& picture = fCellPicture(column, row);
        if (picture) clipboard.SetPictureData(picture->ToPNG());
    } else {
        clipboard.SetText(text);
    }
    clipboard.Close();
}

void TGrid::CellPaste(int64_t column, int64_t row) {
    CommitEditAt(column, row); // the edit is stored first; the pasted value follows it
    fw::Clipboard clipboard;
    if (fCellType(column, row) == grid::CellType::Picture) {
        // A picture cell takes the clipboard's PNG directly and skips the editor follow-up.
        fCellPicture(column, row) = fw::Picture::FromPNG(clipboard.PictureData());
        return;
    }
    const fw::Text text = clipboard.GetText();
    WriteValue(column, row, text);
    PasteFollowUp(column, row, text);
}

void TGrid::PasteFollowUp(int64_t column, int64_t row, const fw::Text& text) {
    // Only the selected cell's open editor is brought up to date; any other cell only stores the
    // value.
    if (column != fSelectedColumn || row != fSelectedRow) return;
    switch (fCellType(column, row)) {
    case grid::CellType::EditField:
        if (!fEditField) throw fw::NilObjectException();
        fEditField->SetText(text);
        break;
    case grid::CellType::PopupMenu:
        if (!fPopupMenu) throw fw::NilObjectException();
        // The popup selects the item whose text matches the pasted value.
        fPopupMenu->SetListIndex(static_cast<int>(ViewConst::IndexOfPopup(fPopupMenu, text)));
        break;
    case grid::CellType::ComboBox:
        if (!fComboBox) throw fw::NilObjectException();
        fComboBox->SetText(text);
        break;
    default:
        return;
    }
    // Only the three editor types reach this call; every other type returns before it.
    SaveSelection();
}

void TGrid::CellCopyRange(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow,
                          const fw::Text& delimiter, bool linePerRow) {
    const grid::CellRange range = RangeInside(firstColumn, firstRow, lastColumn, lastRow);
    const fw::Text text = grid::RangeToText(range, delimiter, linePerRow, ViewConst::gLineBreak,
                                            [this](int64_t c, int64_t r) { return ReadValue(c, r); });
    fw::Clipboard clipboard;
    clipboard.SetText(text);
    clipboard.Close();
}

void TGrid::CellPasteRange(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow,
                           const fw::Text& delimiter, bool linePerRow) {
    const grid::CellRange range = RangeInside(firstColumn, firstRow, lastColumn, lastRow);
    // The clipboard text is split into the rectangle's values before any edit is committed.
    const grid::RangeTextValues values(fw::Clipboard().GetText(), range, delimiter, linePerRow);
    BeforeRangeWrite(range);
    (void)RangeInside(firstColumn, firstRow, lastColumn, lastRow); // counts a handler changed
    // Cells are written row by row, left to right, and each cell gets the same follow-up as a
    // single paste.
    for (int64_t r = range.firstRow; r <= range.lastRow; ++r)
        for (int64_t c = range.firstColumn; c <= range.lastColumn; ++c) {
            const fw::Text value = values.Value(c, r);
            WriteValue(c, r, value);
            PasteFollowUp(c, r, value);
            fw::YieldToNextThread();
        }
}

void TGrid::BeforeRangeWrite(const grid::CellRange& range) {
    CommitEditInside(range.firstColumn, range.firstRow, range.lastColumn, range.lastRow);
}

void TGrid::SetSelectionRange(int64_t x, int64_t y) {
    if (!fRangeSelection) return;
    // The last edges start as the current selection's, so an axis that the point misses keeps the
    // current edges. The outline then covers only the current selection on that axis.
    fSelectionTopLast = fSelectionTop;
    fSelectionLeftLast = fSelectionLeft;
    fSelectionBottomLast = fSelectionBottom;
    fSelectionRightLast = fSelectionRight;
    fSelectedRowLast = fSelectedColumnLast = 0;
    grid::GridAxis::Hit column, row;
    HitCell(x, y, column, row);
    StoreHit(column, fSelectedColumnLast, fSelectionLeftLast, fSelectionRightLast);
    StoreHit(row, fSelectedRowLast, fSelectionTopLast, fSelectionBottomLast);
    // Without a selected cell the hit is recorded but no outline is drawn.
    if (fSelectedRow == 0 || fSelectedColumn == 0) return;
    // The red outline encloses both the selected cell and the cell under the point.
    const int64_t top = std::min(fSelectionTop, fSelectionTopLast);
    const int64_t bottom = std::max(fSelectionBottom, fSelectionBottomLast);
    const int64_t left = std::min(fSelectionLeft, fSelectionLeftLast);
    const int64_t right = std::max(fSelectionRight, fSelectionRightLast);
    const fw::Color kept = fPenColor;
    fPenColor = ViewConst::GetColor("255.0.0");
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(right, bottom, left, bottom);
    Line(left, bottom, left, top);
    fPenColor = kept;
    if (!fCanvas) throw fw::NilObjectException();
    fCanvas->Refresh(true);
}

void TGrid::SetRangeSelection(int64_t x, int64_t y) {
    // The selected cell's edit is saved before the range anchor moves.
    SaveSelection();
    fRangeRow = fRangeColumn = 0;
    grid::GridAxis::Hit column, row;
    HitCell(x, y, column, row);
    StoreHit(column, fRangeColumn, fRangeLeft, fRangeRight);
    StoreHit(row, fRangeRow, fRangeTop, fRangeBottom);
    // The anchor needs a hit on both axes. Otherwise everything is cleared, and the scroll call
    // that follows returns at once.
    if (fRangeRow == 0 || fRangeColumn == 0)
        fRangeRow = fRangeColumn = fRangeTop = fRangeLeft = fRangeBottom = fRangeRight = 0;
    ScrollSelectionIntoViewRange();
}

// A range's last cell out of view comes first along each bar it lies out of view on; a bar
// counts only the shown lines before it, as for the selected cell.
void TGrid::ScrollSelectionIntoViewRange() {
    const int64_t h = RowAxis().HeaderSize(), w = ColumnAxis().HeaderSize();
    if (fRangeRow == 0 || fRangeColumn == 0) return;
    bool scrolled = false;
    // A bottom at or above the header's edge, or below the canvas, is out of view. The moved
    // rectangle keeps its height just under the header.
    if (fRowScrollBar && (fRangeBottom <= h || fRangeBottom > CanvasHeight())) {
        fRowScrollBar->SetValue(static_cast<int>(fRowVisible.CountVisible(fRangeRow - 1)));
        fRangeBottom = h + (fRangeBottom - fRangeTop);
        fRangeTop = h;
        scrolled = true;
    }
    if (fColumnScrollBar && (fRangeRight <= w || fRangeRight > CanvasWidth())) {
        fColumnScrollBar->SetValue(static_cast<int>(fColumnVisible.CountVisible(fRangeColumn - 1)));
        fRangeRight = w + (fRangeRight - fRangeLeft);
        fRangeLeft = w;
        scrolled = true;
    }
    // The grid is redrawn only when a bar moved.
    if (!scrolled) return;
    SetPageStep();
    Draw(true);
}

void TGrid::RangeCopyWithDelimiter(const fw::Text& delimiter) {
    // Copying uses the grid's own range clipboard, not the system clipboard.
    fRangeClipboard = RangeGetWithDelimiter(delimiter);
}

fw::Text TGrid::RangeGetWithDelimiter(const fw::Text& delimiter) {
    // The rectangle is the multi-cell selection.
    return RangeValuesText(fMultiCellTop, fMultiCellLeft, fMultiCellBottom, fMultiCellRight, delimiter);
}

void TGrid::RangePasteWithDelimiter(const fw::Text& delimiter) {
    RangePutWithDelimiter(delimiter, fRangeClipboard);
}

void TGrid::RangePutWithDelimiter(const fw::Text& delimiter, const fw::Text& values) {
    // PutRangeValues gives false when the count of values does not match the rectangle, and the
    // user is then told so.
    if (!PutRangeValues(fMultiCellTop, fMultiCellLeft, fMultiCellBottom, fMultiCellRight, delimiter, values))
        fw::MsgBox(kRangeCountMismatch);
}
