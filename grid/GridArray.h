#pragma once
// Checked arrays of the grid's store. A line is indexed 0..count (one element per column
// or per row); a table is indexed (column, row), 0..columns by 0..rows. Resizing keeps
// every element whose index lies inside both the old and the new bounds, at the same
// index; new elements take the element type's empty value.
#include "grid/GridErrors.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace grid {

[[noreturn]] void ThrowOutOfBounds(int64_t index, int64_t size);

template <class T> class GridLine {
  public:
    // Highest index, -1 when the line is empty.
    int64_t Last() const { return static_cast<int64_t>(items_.size()) - 1; }
    bool Holds(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(items_.size()); }
    // Elements 0..last; a negative last empties the line.
    void Resize(int64_t last) { items_.resize(last < 0 ? 0 : static_cast<size_t>(last) + 1); }

    typename std::vector<T>::reference operator()(int64_t i) {
        Check(i);
        return items_[static_cast<size_t>(i)];
    }
    typename std::vector<T>::const_reference operator()(int64_t i) const {
        Check(i);
        return items_[static_cast<size_t>(i)];
    }
    void Swap(int64_t a, int64_t b) {
        Check(a);
        Check(b);
        T first = items_[static_cast<size_t>(a)];
        items_[static_cast<size_t>(a)] = T(items_[static_cast<size_t>(b)]);
        items_[static_cast<size_t>(b)] = first;
    }

  private:
    void Check(int64_t i) const {
        if (!Holds(i)) ThrowOutOfBounds(i, static_cast<int64_t>(items_.size()));
    }
    std::vector<T> items_;
};

template <class T> class GridTable {
  public:
    using value_type = T;
    int64_t LastColumn() const { return static_cast<int64_t>(columns_.size()) - 1; }
    int64_t LastRow() const { return lastRow_; }
    bool Holds(int64_t c, int64_t r) const {
        return c >= 0 && c < static_cast<int64_t>(columns_.size()) && r >= 0 && r <= lastRow_;
    }
    // Columns 0..lastColumn by rows 0..lastRow.
    void Resize(int64_t lastColumn, int64_t lastRow) {
        lastRow_ = lastRow < 0 || lastColumn < 0 ? -1 : lastRow;
        columns_.resize(lastColumn < 0 ? 0 : static_cast<size_t>(lastColumn) + 1);
        for (auto& column : columns_)
            column.resize(static_cast<size_t>(lastRow_ + 1));
    }

    typename std::vector<T>::reference operator()(int64_t c, int64_t r) {
        Check(c, r);
        return columns_[static_cast<size_t>(c)][static_cast<size_t>(r)];
    }
    typename std::vector<T>::const_reference operator()(int64_t c, int64_t r) const {
        Check(c, r);
        return columns_[static_cast<size_t>(c)][static_cast<size_t>(r)];
    }

    // The rows of one column, for whole-column work (the column is checked).
    std::vector<T>& Column(int64_t c) {
        if (c < 0 || c > LastColumn()) ThrowOutOfBounds(c, LastColumn() + 1);
        return columns_[static_cast<size_t>(c)];
    }
    void Check(int64_t c, int64_t r) const {
        if (c < 0 || c >= static_cast<int64_t>(columns_.size())) ThrowOutOfBounds(c, LastColumn() + 1);
        if (r < 0 || r > lastRow_) ThrowOutOfBounds(r, lastRow_ + 1);
    }

  private:
    std::vector<std::vector<T>> columns_;
    int64_t lastRow_ = -1;
};

} // namespace grid
