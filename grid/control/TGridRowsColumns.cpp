// Exchanging, showing, hiding and deleting rows and columns.
#include "framework/core/Thread.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"

#include <algorithm>
#include <numeric>
#include <vector>

void TGrid::SwitchRows(int64_t rowA, int64_t rowB, bool redraw) {
    SwitchRowsRange(rowA, rowB, 0, fColumnCount, redraw);
}

void TGrid::SwitchColumns(int64_t columnA, int64_t columnB, bool redraw) {
    SwitchColumnsRange(columnA, columnB, 0, fRowCount, redraw);
}

void TGrid::SwitchRowsRange(int64_t rowA, int64_t rowB, int64_t firstColumn, int64_t lastColumn,
                            bool redraw) {
    // Both rows and the columns are checked first, so that a bad index fails before
    // anything moves; the columns' ends may come in either order. They are checked again
    // after the commit, whose handlers may change the counts.
    auto check = [&] {
        (void)fRowVisible(rowA);
        (void)fRowVisible(rowB);
        return RangeInside(firstColumn, 0, lastColumn, 0);
    };
    check();
    CommitAndCloseEdit(); // the open edit belongs to the cell, not to the place on screen
    const grid::CellRange columns = check();
    ExchangeRowCells(rowA, rowB, columns.firstColumn, columns.lastColumn);
    SwitchedLines(fRowVisible, fSelectedRow, rowA, rowB, redraw);
}

void TGrid::SwitchColumnsRange(int64_t columnA, int64_t columnB, int64_t firstRow, int64_t lastRow,
                               bool redraw) {
    auto check = [&] {
        (void)fColumnVisible(columnA);
        (void)fColumnVisible(columnB);
        return RangeInside(0, firstRow, 0, lastRow);
    };
    check();
    CommitAndCloseEdit();
    const grid::CellRange rows = check();
    ExchangeColumnCells(columnA, columnB, rows.firstRow, rows.lastRow);
    SwitchedLines(fColumnVisible, fSelectedColumn, columnA, columnB, redraw);
}

void TGrid::SwitchedLines(grid::VisibleLine& visible, int64_t& selected, int64_t a, int64_t b, bool redraw) {
    visible.Swap(a, b);
    if (selected == a)
        selected = b;
    else if (selected == b)
        selected = a;
    GetSelection();
    if (redraw) Draw(true);
}

void TGrid::SetRowVisible(int64_t row, bool visible, bool redraw) {
    SetLineVisible(fRowVisible, row, visible, redraw, fRowScrollBar);
}

void TGrid::SetColumnVisible(int64_t column, bool visible, bool redraw) {
    SetLineVisible(fColumnVisible, column, visible, redraw, fColumnScrollBar);
}

void TGrid::SetLineVisible(grid::VisibleLine& flags, int64_t index, bool visible, bool redraw,
                           fw::ScrollBar* bar) {
    SaveSelection();
    if (fZuGrid && fSelectedRow != 0 && fSelectedColumn != 0)
        fZuGrid->DoCellChanged(fSelectedColumn, fSelectedRow);
    if (flags(index) == visible) return;
    EndEdit(); // the selection is cleared below: no editor stays over the line
    flags(index) = visible;
    fInitializing = true;
    if (bar) {
        bar->SetMaximum(
            static_cast<int>((&flags == &fRowVisible ? VisibleRowCount() : VisibleColumnCount()) - 1));
        bar->SetValue(0);
    }
    fInitializing = false;
    fSelectedRow = fSelectedColumn = 0;
    SetPageStep();
    if (redraw) Draw(true);
}

void TGrid::RowDelete(int64_t row) {
    RowDeleteRange(row, 1);
}

void TGrid::ColumnDelete(int64_t column) {
    ColumnDeleteRange(column, 1);
}

void TGrid::RowDeleteRange(int64_t firstRow, int64_t count) {
    DeleteLines(firstRow, count, true);
}

void TGrid::ColumnDeleteRange(int64_t firstColumn, int64_t count) {
    DeleteLines(firstColumn, count, false);
}

void TGrid::DeleteLines(int64_t first, int64_t count, bool rows) {
    int64_t& lineCount = rows ? fRowCount : fColumnCount;
    // A negative count would grow the grid past its arrays: such a call is ignored. The run
    // is checked against the lines from first on, so that no count can overflow the sum.
    if (!fZuGrid || first <= 0 || count < 0 || first > lineCount + 1 || count > lineCount - first + 1) return;
    CommitAndCloseEdit();
    if (first > lineCount + 1 || count > lineCount - first + 1)
        return; // a handler of the commit removed lines
    // Whatever the delete, no cell stays selected: a coordinate left behind would select a
    // header cell.
    fSelectedRow = fSelectedColumn = 0;
    if (count > 0 && first + count <= lineCount) MoveDeletedLinesToEnd(first, count, rows);
    lineCount -= count;
    if (fw::ScrollBar* bar = rows ? fRowScrollBar : fColumnScrollBar)
        bar->SetMaximum(static_cast<int>((rows ? VisibleRowCount() : VisibleColumnCount()) - 1));
    Draw(true);
}

void TGrid::MoveDeletedLinesToEnd(int64_t first, int64_t count, bool rows) {
    const int64_t lineCount = rows ? fRowCount : fColumnCount;
    // An external-data cell keeps its stored value where it is, which only exchanges give:
    // each later line then moves up by count in one exchange.
    if (rows ? BodyRowsHoldExternalData() : BodyColumnsHoldExternalData()) {
        for (int64_t j = first + count; j <= lineCount; ++j) {
            rows ? ExchangeRowCells(j, j - count, 0, fColumnCount)
                 : ExchangeColumnCells(j, j - count, 0, fRowCount);
            (rows ? fRowVisible : fColumnVisible).Swap(j, j - count);
            fw::YieldToNextThread();
        }
        return;
    }
    // Otherwise the lines from first on rotate in one move: the later ones up by count, the
    // deleted ones (cells and visible flags) to just past the new count.
    std::vector<int64_t> order(static_cast<size_t>(lineCount));
    std::iota(order.begin(), order.end(), 1);
    std::rotate(order.begin() + (first - 1), order.begin() + (first - 1 + count), order.end());
    rows ? PermuteBodyRows(order) : PermuteBodyColumns(order);
}
