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
    const grid::GridAxis rows = RowAxis(), columns = ColumnAxis();
    // One row of cells from top to bottom: its header cell while the header column shows,
    // then the columns shown up to the canvas's right edge. Hidden runs and runs of no size
    // are jumped over at once, and a cell of no size draws nothing.
    auto drawRow = [&](int64_t row, int64_t top, int64_t bottom) {
        if (columns.headerShown && width > 0) DrawHeaderCell(0, row, top, 0, bottom, columns.HeaderSize());
        columns.ForEachShown(firstColumn, width, [&](int64_t column, int64_t left, int64_t right) {
            if (left == right) return;
            if (row == 0)
                DrawHeaderCell(column, 0, top, left, bottom, right);
            else
                DrawBodyCell(column, row, top, left, bottom, right);
        });
    };
    if (rows.headerShown && height > 0) drawRow(0, 0, rows.HeaderSize());
    rows.ForEachShown(firstRow, height, [&](int64_t row, int64_t top, int64_t bottom) {
        if (top != bottom) drawRow(row, top, bottom);
    });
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
    // The open editor shows the cell's value: it is not drawn a second time beneath it.
    if (fEditor.IsOn(column, row)) return;
    SetCellTextState(column, row);
    DrawCell(row, column, top, left, bottom, right);
}

void TGrid::DrawGridLines(int64_t firstRow, int64_t firstColumn) {
    PenNormal();
    fPenColor = fDefaultGridLineColor;
    const grid::GridAxis rows = RowAxis(), columns = ColumnAxis();
    if (rows.headerShown && fRowGridLine(0)) Line(1, rows.HeaderSize(), fPicWidth - 1, rows.HeaderSize());
    // Lines below (right of) the canvas are not appended: they could not be seen. A run of
    // lines of no size has the line of its last.
    rows.ForEachShown(firstRow, CanvasHeight() + 1, [&](int64_t row, int64_t, int64_t y) {
        if (fRowGridLine(row)) Line(1, y, fPicWidth - 1, y);
    });
    if (columns.headerShown && fColumnGridLine(0))
        Line(columns.HeaderSize(), 1, columns.HeaderSize(), fPicHeight - 1);
    columns.ForEachShown(firstColumn, CanvasWidth() + 1, [&](int64_t column, int64_t, int64_t x) {
        if (fColumnGridLine(column)) Line(x, 1, x, fPicHeight - 1);
    });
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
