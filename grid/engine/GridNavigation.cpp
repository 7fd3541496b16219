#include "grid/engine/GridNavigation.h"

#include "framework/core/Thread.h"

namespace grid {

namespace {

bool Editable(int64_t type) {
    return type == CellType::EditField || type == CellType::PopupMenu || type == CellType::ComboBox;
}

// One move of the search: to the next (previous) visible index of `along`, or past the
// last, to index 1 of the next visible index of `across` (back to the first after the
// last). Each jump over hidden indexes takes O(log n) through the visible lines' counts.
void Advance(const VisibleLine& alongVisible, const VisibleLine& acrossVisible, int64_t count,
             int64_t acrossCount, int64_t step, int64_t& along, int64_t& across) {
    if (step < 0) {
        along = alongVisible.PreviousVisible(along);
        return;
    }
    const int64_t next = alongVisible.NextVisible(along);
    if (next != 0 && next <= count) {
        along = next;
        return;
    }
    along = 1;
    int64_t wrapped = acrossVisible.NextVisible(across);
    if (wrapped == 0 || wrapped > acrossCount) wrapped = acrossVisible.NextVisible(0);
    if (wrapped != 0 && wrapped <= acrossCount) across = wrapped;
}

} // namespace

NavigationResult FindNextEditableCell(const GridStore& s, bool tabRight, int64_t step, int64_t& column,
                                      int64_t& row) {
    const int64_t startColumn = column, startRow = row;
    if (s.fColumnCount < 1 || s.fRowCount < 1) return NavigationResult::Cycled;
    // A whole cycle passes every visible cell of every visible line across, each line's
    // wrap landing once more on index 1: past that the search only cycles. The moves pass
    // only shown cells, so a key costs in proportion to the cells it passes.
    const VisibleLine& along = tabRight ? s.fColumnVisible : s.fRowVisible;
    const VisibleLine& across = tabRight ? s.fRowVisible : s.fColumnVisible;
    const int64_t alongShown = along.CountVisible(tabRight ? s.fColumnCount : s.fRowCount);
    const int64_t acrossShown = across.CountVisible(tabRight ? s.fRowCount : s.fColumnCount);
    const int64_t limit = (alongShown + 1) * (acrossShown + 1) + 2;
    for (int64_t moves = 0; moves < limit; ++moves) {
        if (tabRight)
            Advance(s.fColumnVisible, s.fRowVisible, s.fColumnCount, s.fRowCount, step, column, row);
        else
            Advance(s.fRowVisible, s.fColumnVisible, s.fRowCount, s.fColumnCount, step, row, column);
        fw::YieldToNextThread();
        if (column < 1 || row < 1) return NavigationResult::Ended;
        // The wrap into the next column (row) can land in a hidden one: such cells are passed.
        if (s.fColumnVisible(column) && s.fRowVisible(row) && Editable(s.fCellType(column, row)))
            return NavigationResult::Found;
    }
    column = startColumn;
    row = startRow;
    return NavigationResult::Cycled;
}

} // namespace grid
