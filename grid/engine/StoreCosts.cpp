#include "grid/engine/StoreCosts.h"

namespace grid {

int64_t StoreCosts::Largest(int64_t otherCount, int64_t otherLineBits, int64_t lineBits) const {
    if (otherCount < 0 || otherCount >= kBudgetBits / otherLineBits) return -1;
    // Lines 0..count on each side: the other side's lines, then as many of these as fit.
    const int64_t other = otherCount + 1;
    return (kBudgetBits - other * otherLineBits) / (other * cellBits + lineBits) - 1;
}

int64_t StoreCosts::LargestRowCount(int64_t columns) const {
    return Largest(columns, columnBits, rowBits);
}

int64_t StoreCosts::LargestColumnCount(int64_t rows) const {
    return Largest(rows, rowBits, columnBits);
}

bool StoreCosts::Fits(int64_t columns, int64_t rows) const {
    return rows >= 0 && rows <= LargestRowCount(columns);
}

} // namespace grid
