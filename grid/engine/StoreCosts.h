#pragma once
// What the grid's cell store needs for each cell, row and column when every cell holds its
// own 17 properties (GridStore::Costs), and the largest counts that keep such a store within
// the budget: counts beyond them are refused before anything is allocated, so that a count no
// machine here could hold fails with the grid's out-of-bounds error instead of taking memory
// until the program ends.
#include <cstdint>

namespace grid {

struct StoreCosts {
    // 8 GiB, a third of the machine the suite runs on: the rest stays for the sorts' working
    // arrays, the drawing and the program around the grid.
    static constexpr int64_t kBudgetBits = int64_t(8) << 33;

    int64_t cellBits = 0, rowBits = 0, columnBits = 0;

    // The largest row count a grid of this many columns can take (the largest column count
    // for this many rows); -1 when none can, or for a negative count.
    int64_t LargestRowCount(int64_t columns) const;
    int64_t LargestColumnCount(int64_t rows) const;
    // True when a store of these counts (neither negative) stays within the budget.
    bool Fits(int64_t columns, int64_t rows) const;

  private:
    // The largest count of lines along one side, given the count of the other side.
    int64_t Largest(int64_t otherCount, int64_t otherLineBits, int64_t lineBits) const;
};

} // namespace grid
