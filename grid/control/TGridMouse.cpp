// The grid's answers to the mouse: selecting, clicking, resizing columns and rows,
// dragging sliders and spanning multi-cell ranges.
#include "framework/core/System.h"
#include "framework/core/Ticks.h"
#include "framework/core/controls/Canvas.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "view/ViewHelpers.h"

#include <algorithm>

// A row-and-column pair of 0 means no cell is under the point. A drag that passes back over the
// anchor, or above or left of it, still gives an ordered rectangle: anchor row 5 dragged to row 2
// gives top 2 and bottom 5.
void TGrid::SpanMultiCellRange(int64_t x, int64_t y) {
    SetRangeSelection(x, y);
    // A point over no cell keeps the last rectangle; a press over no cell takes the first
    // cell reached as its anchor. So header cells never join a range.
    if (fRangeRow != 0 && fRangeColumn != 0) {
        if (fWasRangeRow == 0 || fWasRangeColumn == 0) {
            fWasRangeRow = fRangeRow;
            fWasRangeColumn = fRangeColumn;
        }
        fMultiCellTop = std::min(fWasRangeRow, fRangeRow);
        fMultiCellBottom = std::max(fWasRangeRow, fRangeRow);
        fMultiCellLeft = std::min(fWasRangeColumn, fRangeColumn);
        fMultiCellRight = std::max(fWasRangeColumn, fRangeColumn);
    }
    Draw(true);
    if (!fCanvas) throw fw::NilObjectException();
    fCanvas->Refresh(true);
}

bool TGrid::MouseDown(int64_t x, int64_t y) {
    if (fMultiCellSelection) {
        SetRangeSelection(x, y);
        // A press starts a new range, so the old rectangle is cleared before the anchor is taken
        // from the cell under the press.
        fMultiCellTop = fMultiCellBottom = fMultiCellLeft = fMultiCellRight = 0;
        SetRangeSelection(x, y);
        fWasRangeRow = fRangeRow;
        fWasRangeColumn = fRangeColumn;
        fEnableDraw = true;
        return true;
    }
    // The border is found before the edit is saved and the selection moves. A press on a border
    // therefore resizes at once: the line's edge jumps to the pointer.
    CheckResizePosition(x, y);
    SaveSelection();
    ResizeColumnOrRow(x, y);
    SetSelection(x, y);
    Draw(false);
    return true;
}

void TGrid::MouseDrag(int64_t x, int64_t y) {
    if (fMultiCellSelection) {
        SpanMultiCellRange(x, y);
        return;
    }
    // A drag event at the same point as the last one does no work and causes no redraw.
    if (x == fLastDragX && y == fLastDragY) return;
    ResizeColumnOrRow(x, y);
    CanvasSave();
    CheckSlider(x, y);
    if (!fCanvas) throw fw::NilObjectException();
    // The refreshed rectangle is the selected cell inset by one pixel on each side, so its border
    // lines are not redrawn.
    fCanvas->RefreshRect(static_cast<int>(fSelectionLeft + 1), static_cast<int>(fSelectionTop + 1),
                         static_cast<int>(fSelectionRight - fSelectionLeft - 2),
                         static_cast<int>(fSelectionBottom - fSelectionTop - 2), true);
    CanvasRestore();
    fLastDragX = x;
    fLastDragY = y;
}

void TGrid::MouseUp(int64_t x, int64_t y) {
    if (fMultiCellSelection) {
        SpanMultiCellRange(x, y);
        return;
    }
    // A double click is a release within the system's double-click time at exactly the same point
    // as the previous release. One pixel of movement makes it a single click.
    const int64_t now = fw::Ticks();
    const bool doubleClick =
        now - fLastTicks < ViewConst::API_GetDblTime() && x == fLastGetMouseX && y == fLastGetMouseY;
    fLastTicks = now;
    fLastGetMouseX = x;
    fLastGetMouseY = y;
    SaveSelection();
    ResizeColumnOrRow(x, y);
    // Clearing both indices ends the resize, so later drags only select.
    fResizeColumn = fResizeRow = 0;
    if (!fCanvas) throw fw::NilObjectException();
    fCanvas->Refresh(true);
    ShowSelection();
    if (fZuGrid) {
        if (doubleClick)
            fZuGrid->DoCellDoubleClick(fSelectedColumn, fSelectedRow);
        else
            fZuGrid->DoCellClick(fSelectedColumn, fSelectedRow);
        // A slider dragged during this press reports its change once, at release, after the click
        // event.
        if (fMovingSlider) {
            fZuGrid->DoCellChanged(fSelectedColumn, fSelectedRow);
            fMovingSlider = false;
        }
    }
    SetSelectionRange(x, y);
}

void TGrid::MouseMove(int64_t x, int64_t y) {
    // In range mode the cursor is left as it is and no resize border is sought.
    if (fMultiCellSelection) return;
    fw::SetMouseCursor(fw::Cursor::Default);
    CheckResizePosition(x, y);
    if (fResizeColumn > 0) fw::SetMouseCursor(fw::Cursor::SplitterEastWest);
    // This check comes last, so where both borders are hit, the row splitter is shown.
    if (fResizeRow > 0) fw::SetMouseCursor(fw::Cursor::SplitterNorthSouth);
}

void TGrid::CheckResizePosition(int64_t x, int64_t y) {
    fResizeColumn = fResizeRow = fResizeStartPosition = 0;
    // Column borders are sought only while the pointer is within the header row's height, and row
    // borders only while it is within the header column's width.
    FindResizeBorder(x, y, y < fRowHeight(0), x < fColumnWidth(0));
}

void TGrid::CheckResizePositionX(int64_t x, int64_t y) {
    fResizeColumn = fResizeRow = fResizeStartPosition = 0;
    // Same test as above, but a band counts only where that header is fixed.
    FindResizeBorder(x, y, fFixedHeaderRow && y < fRowHeight(0), fFixedHeaderColumn && x < fColumnWidth(0));
}

// The borders walked are those of the lines shown up to the point and the canvas's edge:
// a move costs what the window shows, not what the grid holds.
void TGrid::FindResizeBorder(int64_t x, int64_t y, bool columns, bool rows) {
    int64_t firstRow = 0, firstColumn = 0;
    TopRowLeftColumn(firstRow, firstColumn);
    if (columns) {
        const grid::GridAxis::Hit border =
            ColumnAxis().BorderNear(firstColumn, x, CanvasWidth(), fColumnWidthSizeable);
        fResizeColumn = border.index;
        // When both a column and a row border are hit, the row's edge overwrites this start
        // position.
        if (border.index != 0) fResizeStartPosition = border.high;
    }
    if (rows) {
        const grid::GridAxis::Hit border =
            RowAxis().BorderNear(firstRow, y, CanvasHeight(), fRowHeightSizeable);
        fResizeRow = border.index;
        if (border.index != 0) fResizeStartPosition = border.high;
    }
}

void TGrid::ResizeColumnOrRow(int64_t x, int64_t y) {
    if (fResizeColumn > 0) {
        // The width moves by the pointer's travel since the last call. For example, width 100,
        // start 300 and x 340 give 140, held between 20 and 500. The start then becomes x, so the
        // next drag adds only new travel.
        fColumnWidth(fResizeColumn) =
            std::clamp<int64_t>(x + fColumnWidth(fResizeColumn) - fResizeStartPosition, 20, 500);
        fResizeStartPosition = x;
        // The changed size alters how many lines a page holds.
        SetPageStep();
        Draw(true);
    }
    if (fResizeRow > 0) {
        fRowHeight(fResizeRow) =
            std::clamp<int64_t>(y + fRowHeight(fResizeRow) - fResizeStartPosition, 20, 500);
        fResizeStartPosition = y;
        SetPageStep();
        Draw(true);
    }
}
