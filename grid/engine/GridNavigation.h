#pragma once
// Where Tab and the up and down keys take the selection: the next cell of type 1, 2 or 3
// (edit field, popup menu, combo box) along the row or down the column, wrapping to the
// next row (column) after the last, and never backwards past the first. Cells of hidden
// rows and columns are never reached.
#include "grid/engine/GridStore.h"

#include <cstdint>

namespace grid {

enum class NavigationResult {
    Found,  // column and row name the cell reached
    Ended,  // the search ran out of the grid (below 1): nothing is to be selected
    Cycled, // a whole cycle passed without an editable cell: the start stays selected
};

// step is +1 (Tab, down) or -1 (up); column and row start at the selected cell. Yields
// on every step.
NavigationResult FindNextEditableCell(const GridStore& store, bool tabRight, int64_t step, int64_t& column,
                                      int64_t& row);

} // namespace grid
