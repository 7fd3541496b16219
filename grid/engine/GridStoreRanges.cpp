// The store's own range clipboard text: the values of a rectangle of cells.
#include "grid/engine/GridRangeText.h"
#include "grid/engine/GridStore.h"

#include "framework/core/Thread.h"

#include <algorithm>

namespace grid {

CellRange GridStore::RangeInside(int64_t firstColumn, int64_t firstRow, int64_t lastColumn,
                                 int64_t lastRow) const {
    const CellRange range{std::min(firstColumn, lastColumn), std::min(firstRow, lastRow),
                          std::max(firstColumn, lastColumn), std::max(firstRow, lastRow)};
    for (int64_t c : {range.firstColumn, range.lastColumn})
        if (c < 0 || c > fColumnCount) ThrowOutOfBounds(c, fColumnCount + 1);
    for (int64_t r : {range.firstRow, range.lastRow})
        if (r < 0 || r > fRowCount) ThrowOutOfBounds(r, fRowCount + 1);
    return range;
}

fw::Text GridStore::RangeValuesText(int64_t top, int64_t left, int64_t bottom, int64_t right,
                                    const fw::Text& delimiter) const {
    return RangeToText(RangeInside(left, top, right, bottom), delimiter, false, fw::Text(),
                       [&](int64_t c, int64_t r) { return fCellValue(c, r); });
}

bool GridStore::PutRangeValues(int64_t top, int64_t left, int64_t bottom, int64_t right,
                               const fw::Text& delimiter, const fw::Text& values) {
    const CellRange range = RangeInside(left, top, right, bottom);
    const std::vector<fw::Text> fields = SplitFields(values, delimiter);
    if (static_cast<int64_t>(fields.size()) != range.Width() * range.Height()) return false;
    BeforeRangeWrite(range);
    // A handler of that commit may have changed the counts: the rectangle is checked again,
    // so that the write is still all or nothing.
    (void)RangeInside(left, top, right, bottom);
    size_t k = 0;
    for (int64_t r = range.firstRow; r <= range.lastRow; ++r)
        for (int64_t c = range.firstColumn; c <= range.lastColumn; ++c) {
            fCellValue(c, r) = fields[k++];
            fw::YieldToNextThread();
        }
    return true;
}

} // namespace grid
