#pragma once
// A checked per-column or per-row array of the grid's store, indexed 0..count. Resizing
// keeps every element whose index lies inside both the old and the new bounds, at the same
// index; new elements take the element type's empty value unless told otherwise. The
// per-cell arrays are GridTable, the visible flags VisibleLine.
#include "grid/engine/GridErrors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace grid {

[[noreturn]] void ThrowOutOfBounds(int64_t index, int64_t size);

// Bits a std::vector of T takes for each element (flags are packed).
template <class T> constexpr int64_t StoredBits() {
    return std::is_same_v<T, bool> ? 1 : 8 * static_cast<int64_t>(sizeof(T));
}

template <class T> class GridLine {
  public:
    static constexpr int64_t kElementBits = StoredBits<T>();

    // Highest index, -1 when the line is empty.
    int64_t Last() const { return static_cast<int64_t>(items_.size()) - 1; }
    bool Holds(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(items_.size()); }
    // Elements 0..last, new ones taking `added`; a negative last empties the line.
    void Resize(int64_t last, const T& added = T()) {
        items_.resize(last < 0 ? 0 : static_cast<size_t>(last) + 1, added);
    }

    // A resize to elements 0..last in which every element from `first` on (and every one
    // the line did not hold) starts anew with a value, prepared so that carrying it out (CommitResize) cannot
    // fail: the room and any copy that could fail are taken while it is prepared, the line left as it was.
    struct PendingResize {
        size_t size = 0, first = 0;
        T value{};             // copied in by the commit when such a copy cannot fail
        std::vector<T> copies; // otherwise the new elements, made ahead
    };
    PendingResize PrepareResize(int64_t last, int64_t first, const T& value) {
        PendingResize p;
        p.size = last < 0 ? 0 : static_cast<size_t>(last) + 1;
        p.first = std::min({static_cast<size_t>(std::max<int64_t>(first, 0)), items_.size(), p.size});
        if constexpr (std::is_nothrow_copy_assignable_v<T>)
            p.value = value;
        else
            p.copies.assign(p.size - p.first, value);
        // The room grows by doubling, so that a line grown one element at a time costs a
        // constant per element.
        if (p.size > items_.capacity()) items_.reserve(std::max(p.size, 2 * items_.capacity()));
        return p;
    }
    void CommitResize(PendingResize& p) noexcept {
        items_.resize(p.size);
        if constexpr (std::is_nothrow_copy_assignable_v<T>)
            std::fill(items_.begin() + static_cast<std::ptrdiff_t>(p.first), items_.end(), p.value);
        else
            std::move(p.copies.begin(), p.copies.end(),
                      items_.begin() + static_cast<std::ptrdiff_t>(p.first));
    }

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

    // The last index of low..high holding `value`, low - 1 when none does.
    int64_t LastEqual(int64_t low, int64_t high, const T& value) const {
        if (high < low) return low - 1;
        Check(low);
        Check(high);
        const auto begin = items_.rbegin() + static_cast<std::ptrdiff_t>(items_.size() - 1 - high);
        const auto end =
            items_.rbegin() + static_cast<std::ptrdiff_t>(items_.size() - static_cast<size_t>(low));
        return high - static_cast<int64_t>(std::find(begin, end, value) - begin);
    }

  private:
    void Check(int64_t i) const {
        if (!Holds(i)) ThrowOutOfBounds(i, static_cast<int64_t>(items_.size()));
    }
    std::vector<T> items_;
};

} // namespace grid
