// The store's own range clipboard text: the values of a rectangle of cells.
#include "grid/engine/GridRangeText.h"
#include "grid/engine/GridStore.h"

#include "framework/core/Thread.h"

namespace grid {

void GridStore::CheckRangeInside(int64_t firstColumn, int64_t firstRow, int64_t lastColumn,
                                 int64_t lastRow) const {
    if (firstColumn > lastColumn || firstRow > lastRow) return;
    for (int64_t c : {firstColumn, lastColumn})
        if (c < 0 || c > fColumnCount) ThrowOutOfBounds(c, fColumnCount + 1);
    for (int64_t r : {firstRow, lastRow})
        if (r < 0 || r > fRowCount) ThrowOutOfBounds(r, fRowCount + 1);
}

fw::Text GridStore::RangeValuesText(int64_t top, int64_t left, int64_t bottom, int64_t right,
                                    const fw::Text& delimiter) const {
    CheckRangeInside(left, top, right, bottom);
    return RangeToText(CellRange{left, top, right, bottom}, delimiter, false, fw::Text(),
                       [&](int64_t c, int64_t r) { return fCellValue(c, r); });
}

bool GridStore::PutRangeValues(int64_t top, int64_t left, int64_t bottom, int64_t right,
                               const fw::Text& delimiter, const fw::Text& values) {
    CheckRangeInside(left, top, right, bottom);
    const std::vector<fw::Text> fields = SplitFields(values, delimiter);
    if (static_cast<int64_t>(fields.size()) != (right - left + 1) * (bottom - top + 1)) return false;
    size_t k = 0;
    for (int64_t r = top; r <= bottom; ++r)
        for (int64_t c = left; c <= right; ++c) {
            fCellValue(c, r) = fields[k++];
            fw::YieldToNextThread();
        }
    return true;
}

} // namespace grid
