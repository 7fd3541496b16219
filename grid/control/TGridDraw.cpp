// The grid's full redraw: a new shape list for the part of the grid in view.
#include "framework/core/Thread.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/shapes/Group2D.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "kit/KitGlobals.h"
#include "view/TextBox.h"
#include "view/ViewGlobals.h"
#include "view/ViewHelpers.h"

void TGrid::Draw(bool redraw) {
    if (ViewConst::gIsQuitting) return;
    ViewConst::gView = this;
    fObjects = std::make_shared<fw::Group2D>();
    PenNormal();
    int64_t firstRow = 0, firstColumn = 0;
    TopRowLeftColumn(firstRow, firstColumn);
    firstColumn = std::max<int64_t>(firstColumn, 1);
    firstRow = std::max<int64_t>(firstRow, 1);
    const int64_t width = CanvasWidth(), height = CanvasHeight();
    auto inView = [&](int64_t top, int64_t left) { return top < height && left < width; };
    int64_t top = 0, bottom = 0;
    if (fFixedHeaderRow) {
        int64_t right = 0;
        if (fFixedHeaderColumn) {
            right = fColumnWidth(0);
            bottom = fRowHeight(0);
            if (inView(0, 0)) DrawHeaderCell(0, 0, 0, 0, bottom, right);
        }
        bottom = fRowHeight(0);
        for (int64_t column = fColumnVisible.VisibleFrom(firstColumn); column != 0 && column <= fColumnCount;
             column = fColumnVisible.NextVisible(column)) {
            const int64_t left = right;
            right += fColumnWidth(column);
            if (inView(0, left))
                DrawHeaderCell(column, 0, 0, left, bottom, right);
            else if (left >= width)
                break;
            fw::YieldToNextThread();
        }
    }
    // Only shown rows and columns are visited: hidden runs are jumped over at once.
    for (int64_t row = fRowVisible.VisibleFrom(firstRow); row != 0 && row <= fRowCount;
         row = fRowVisible.NextVisible(row)) {
        top = bottom;
        if (top >= height) break; // nothing below the canvas can be seen
        bottom += fRowHeight(row);
        int64_t right = 0;
        if (fFixedHeaderColumn) {
            right = fColumnWidth(0);
            if (inView(top, 0)) DrawHeaderCell(0, row, top, 0, bottom, right);
        }
        for (int64_t column = fColumnVisible.VisibleFrom(firstColumn); column != 0 && column <= fColumnCount;
             column = fColumnVisible.NextVisible(column)) {
            const int64_t left = right;
            right += fColumnWidth(column);
            if (inView(top, left))
                DrawBodyCell(column, row, top, left, bottom, right);
            else if (left >= width)
                break;
            fw::YieldToNextThread();
        }
        fw::YieldToNextThread();
    }
    DrawGridLines(firstRow, firstColumn);
    DrawFrame();
    if (redraw && fCanvas) fCanvas->Invalidate(true);
}

void TGrid::SetCellTextState(int64_t column, int64_t row) {
    fPenColor = fCellTextColor(column, row);
    fTextBold = fCellTextBold(column, row);
    fTextItalic = fCellTextItalic(column, row);
    fTextUnderline = fCellTextUnderline(column, row);
    fTextSize = fCellTextSize(column, row);
    fTextFont = fCellTextFont(column, row);
}

void TGrid::DrawHeaderCell(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                           int64_t right) {
    fPenColor = fFillColor = fCellBackgroundColor(column, row);
    FrameRect(top, left, bottom, right);
    SetCellTextState(column, row);
    const fw::Text text = ReadValue(column, row);
    ViewConst::TextBox(text, top + 4, left + 4, bottom, right - 4, fCellTextJustify(column, row), true);
}

void TGrid::DrawBodyCell(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                         int64_t right) {
    const fw::Color white = ViewConst::GetColor("255.255.255");
    fw::Color background = fCellBackgroundColor(column, row);
    if (fMultiCellSelection && fMultiCellTop <= row && row <= fMultiCellBottom && fMultiCellLeft <= column &&
        column <= fMultiCellRight)
        background = fSelectedRangeBackgroundColor;
    else if (column == fSelectedColumn && !(fSelectedColumnBackgroundColor == white))
        background = fSelectedColumnBackgroundColor;
    else if (row == fSelectedRow && !(fSelectedRowBackgroundColor == white) && fColumnShowSelection(column))
        background = fSelectedRowBackgroundColor;
    fPenColor = fFillColor = background;
    int64_t offset = 0;
    if (fCellType(column, row) == grid::CellType::PictureWithText) {
        const PicturePtr& picture = fCellPicture(column, row);
        if (picture) offset = std::min<int64_t>(picture->Width(), right - left) + 4;
    }
    FrameRect(top, left + offset, bottom, right);
    SetCellTextState(column, row);
    DrawCell(row, column, top, left, bottom, right);
}

void TGrid::DrawGridLines(int64_t firstRow, int64_t firstColumn) {
    PenNormal();
    fPenColor = fDefaultGridLineColor;
    int64_t y = 0;
    if (fFixedHeaderRow) {
        y = fRowHeight(0);
        if (fRowGridLine(0)) Line(1, y, fPicWidth - 1, y);
    }
    // Lines below the canvas are not appended: they could not be seen.
    const int64_t height = CanvasHeight(), width = CanvasWidth();
    for (int64_t row = fRowVisible.VisibleFrom(firstRow); row != 0 && row <= fRowCount && y <= height;
         row = fRowVisible.NextVisible(row)) {
        y += fRowHeight(row);
        if (fRowGridLine(row)) Line(1, y, fPicWidth - 1, y);
        fw::YieldToNextThread();
    }
    int64_t x = 0;
    if (fFixedHeaderColumn) {
        x = fColumnWidth(0);
        if (fColumnGridLine(0)) Line(x, 1, x, fPicHeight - 1);
    }
    for (int64_t column = fColumnVisible.VisibleFrom(firstColumn);
         column != 0 && column <= fColumnCount && x <= width; column = fColumnVisible.NextVisible(column)) {
        x += fColumnWidth(column);
        if (fColumnGridLine(column)) Line(x, 1, x, fPicHeight - 1);
        fw::YieldToNextThread();
    }
}

void TGrid::DrawFrame() {
    if (!fFrame) return;
    const fw::Color kept = fPenColor;
    fPenColor = fFrameColor;
    const int64_t w = CanvasWidth(), h = CanvasHeight();
    Line(0, 0, w - 1, 0);
    Line(0, h - 1, w - 1, h - 1);
    Line(0, 0, 0, h - 1);
    Line(w - 1, 0, w - 1, h - 1);
    fPenColor = kept;
}
