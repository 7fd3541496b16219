// Exchanging, showing, hiding and deleting rows and columns.
#include "framework/core/Thread.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/TGrid.h"
#include "grid/ZuGrid.h"

// Exchanges the whole of two rows, columns 0 through fColumnCount.
void TGrid::SwitchRows(int64_t rowA, int64_t rowB, bool redraw) {
    SwitchRowsRange(rowA, rowB, 0, fColumnCount, redraw);
}

void TGrid::SwitchColumns(int64_t columnA, int64_t columnB, bool redraw) {
    SwitchColumnsRange(columnA, columnB, 0, fRowCount, redraw);
}

void TGrid::SwitchRowsRange(int64_t rowA, int64_t rowB, int64_t firstColumn, int64_t lastColumn,
                            bool redraw) {
    // Both rows are checked first, so that a bad index fails before anything moves.
    (void)fRowVisible(rowA);
    (void)fRowVisible(rowB);
    ExchangeRowCells(rowA, rowB, firstColumn, lastColumn);
    // The visibility flags move with the rows, so a hidden row stays hidden wherever it goes.
    fRowVisible.Swap(rowA, rowB);
    // The selected row follows its contents: with rows 3 and 7 exchanged, a selection on 3 moves
    // to 7.
    if (fSelectedRow == rowA)
        fSelectedRow = rowB;
    else if (fSelectedRow == rowB)
        fSelectedRow = rowA;
    GetSelection();
    if (redraw) Draw(true);
}

void TGrid::SwitchColumnsRange(int64_t columnA, int64_t columnB, int64_t firstRow, int64_t lastRow,
                               bool redraw) {
    (void)fColumnVisible(columnA);
    (void)fColumnVisible(columnB);
    ExchangeColumnCells(columnA, columnB, firstRow, lastRow);
    fColumnVisible.Swap(columnA, columnB);
    if (fSelectedColumn == columnA)
        fSelectedColumn = columnB;
    else if (fSelectedColumn == columnB)
        fSelectedColumn = columnA;
    GetSelection();
    if (redraw) Draw(true);
}

void TGrid::SetRowVisible(int64_t row, bool visible, bool redraw) {
    SaveSelection();
    // A selected cell (row and column both nonzero) is reported to fZuGrid even when the
    // visibility turns out unchanged or the row index is bad.
    if (fZuGrid && fSelectedRow != 0 && fSelectedColumn != 0)
        fZuGrid->DoCellChanged(fSelectedColumn, fSelectedRow);
    if (fRowVisible(row) == visible) return;
    fRowVisible(row) = visible;
    fInitializing = true;
    if (fRowScrollBar) {
        // The scroll range is reset to the visible rows and scrolled back to the top: 10 visible
        // rows give a maximum of 9.
        fRowScrollBar->SetMaximum(static_cast<int>(VisibleRowCount() - 1));
        fRowScrollBar->SetValue(0);
    }
    fInitializing = false;
    fSelectedRow = fSelectedColumn = 0;
    SetPageStep();
    if (redraw) Draw(true);
}

void TGrid::SetColumnVisible(int64_t column, bool visible, bool redraw) {
    SaveSelection();
    if (fZuGrid && fSelectedRow != 0 && fSelectedColumn != 0)
        fZuGrid->DoCellChanged(fSelectedColumn, fSelectedRow);
    if (fColumnVisible(column) == visible) return;
    fColumnVisible(column) = visible;
    fInitializing = true;
    if (fColumnScrollBar) {
        fColumnScrollBar->SetMaximum(static_cast<int>(VisibleColumnCount() - 1));
        fColumnScrollBar->SetValue(0);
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
    // A negative count would grow the grid past its arrays: such a call is ignored.
    if (!fZuGrid || firstRow <= 0 || count < 0 || firstRow + count - 1 > fRowCount) return;
    SaveSelection();
    // Cleared first: the exchanges below never touch row 0, so they leave this selection alone.
    fSelectedRow = 0;
    // Exchanges move the deleted rows to the end: with fRowCount 10, firstRow 4 and count 3, rows
    // 7..10 are exchanged with 4..7 in turn, leaving old rows 7..10 at 4..7 and the deleted ones
    // at 8..10, past the shrunken count.
    for (int64_t j = firstRow + count; j <= fRowCount; ++j) {
        SwitchRows(j, j - count, false);
        fw::YieldToNextThread();
    }
    fRowCount -= count;
    if (fRowScrollBar) fRowScrollBar->SetMaximum(static_cast<int>(VisibleRowCount() - 1));
    // One redraw at the end, since each exchange was made with redraw off.
    Draw(true);
}

void TGrid::ColumnDeleteRange(int64_t firstColumn, int64_t count) {
    // Same rules and steps as RowDeleteRange, for columns.
    if (!fZuGrid || firstColumn <= 0 || count < 0 || firstColumn + count - 1 > fColumnCount) return;
    SaveSelection();
    fSelectedColumn = 0;
    for (int64_t j = firstColumn + count; j <= fColumnCount; ++j) {
        SwitchColumns(j, j - count, false);
        fw::YieldToNextThread();
    }
    fColumnCount -= count;
    if (fColumnScrollBar) fColumnScrollBar->SetMaximum(static_cast<int>(VisibleColumnCount() - 1));
    Draw(true);
}
