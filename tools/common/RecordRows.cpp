/*
 * Keeps the rows in a vector and the selection as an index (-1 for none), and shifts the index on
 * insert and remove so it stays on the same row's text.
 */
#include "tools/common/RecordRows.h"

namespace toolrecords {

fw::Text RecordRows::RowText(int64_t row) const {
    return Exists(row) ? rows_[static_cast<size_t>(row)] : fw::Text();
}

void RecordRows::InsertRow(int64_t row, const fw::Text& text) {
    // A row equal to RowCount appends.
    if (row < 0 || row > RowCount()) return;
    rows_.insert(rows_.begin() + row, text);
    if (selected_ >= row) ++selected_;
}

void RecordRows::RemoveRow(int64_t row) {
    if (!Exists(row)) return;
    rows_.erase(rows_.begin() + row);
    if (selected_ == row)
        selected_ = -1;
    else if (selected_ > row)
        --selected_;
}

void RecordRows::DeleteAllRows() {
    rows_.clear();
    selected_ = -1;
}

void RecordRows::SetListIndex(int64_t row) {
    selected_ = Exists(row) ? row : -1;
}

} // namespace toolrecords
