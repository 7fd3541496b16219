#pragma once
// Checked arrays of the grid's store. A line is indexed 0..count (one element per column
// or per row); a table is indexed (column, row), 0..columns by 0..rows. Resizing keeps
// every element whose index lies inside both the old and the new bounds, at the same
// index; new elements take the element type's empty value.
//
// A table may read its rows through a row map shared by several tables (row r is stored
// at map[r]), so that rearranging whole rows rewrites one map instead of every cell. The
// map must cover every row; MaterializeRows stores the rows in map order again.
#include "grid/engine/GridErrors.h"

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
        return columns_[static_cast<size_t>(c)][Stored(r)];
    }
    typename std::vector<T>::const_reference operator()(int64_t c, int64_t r) const {
        Check(c, r);
        return columns_[static_cast<size_t>(c)][Stored(r)];
    }

    void UseRowMap(const std::vector<int64_t>* map) { rowMap_ = map; }
    // Rewrites every column so that row r holds what map[r] held.
    void MaterializeRows(const std::vector<int64_t>& map) {
        std::vector<T> moved;
        for (auto& column : columns_) {
            moved.clear();
            moved.reserve(column.size());
            for (size_t r = 0; r < column.size(); ++r)
                moved.push_back(std::move(column[static_cast<size_t>(map[r])]));
            column.swap(moved);
        }
    }
    // Moves whole columns: column k (from 1) takes the former column order[k - 1].
    void PermuteColumns(const std::vector<int64_t>& order) {
        std::vector<std::vector<T>> moved;
        moved.reserve(order.size());
        for (int64_t source : order)
            moved.push_back(std::move(columns_[static_cast<size_t>(source)]));
        for (size_t k = 0; k < order.size(); ++k)
            columns_[k + 1] = std::move(moved[k]);
    }

    void Check(int64_t c, int64_t r) const {
        if (c < 0 || c >= static_cast<int64_t>(columns_.size())) ThrowOutOfBounds(c, LastColumn() + 1);
        if (r < 0 || r > lastRow_) ThrowOutOfBounds(r, lastRow_ + 1);
    }

  private:
    size_t Stored(int64_t r) const {
        return static_cast<size_t>(rowMap_ ? (*rowMap_)[static_cast<size_t>(r)] : r);
    }
    std::vector<std::vector<T>> columns_;
    int64_t lastRow_ = -1;
    const std::vector<int64_t>* rowMap_ = nullptr;
};

} // namespace grid
