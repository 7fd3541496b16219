#include "grid/engine/GridNavigation.h"

#include "framework/core/Thread.h"

namespace grid {

namespace {

bool Editable(int64_t type) {
    return type == CellType::EditField || type == CellType::PopupMenu || type == CellType::ComboBox;
}

// One move of the search: along the visible indexes of `along`, wrapping into the next
// visible index of `across` (or back to the first after the last).
void Advance(const VisibleLine& alongVisible, const VisibleLine& acrossVisible, int64_t count,
             int64_t acrossCount, int64_t step, int64_t& along, int64_t& across) {
    do {
        along += step;
    } while (along >= 1 && along <= count && !alongVisible(along));
    if (along <= count) return;
    along = 1;
    int64_t tried = 0;
    do {
        across = across >= acrossCount ? 1 : across + 1;
    } while (!acrossVisible(across) && ++tried < acrossCount);
}

} // namespace

NavigationResult FindNextEditableCell(const GridStore& s, bool tabRight, int64_t step, int64_t& column,
                                      int64_t& row) {
    const int64_t startColumn = column, startRow = row;
    if (s.fColumnCount < 1 || s.fRowCount < 1) return NavigationResult::Cycled;
    // Every cell once, and once more for the wraps: past that the search only cycles.
    const int64_t limit = (s.fColumnCount + 1) * (s.fRowCount + 1) + s.fColumnCount + s.fRowCount + 2;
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
