#pragma once
// The visible flags of the grid's rows (or columns), indexed 0..last like a GridLine, with
// the prefix counts of the visible indexes kept up to date (a Fenwick tree) through every
// write, exchange, rearrangement and resize. So the number of visible indexes up to a
// count, and the n-th visible index, take O(log n) instead of a scan from index 1.
#include "grid/engine/GridArray.h"
#include "grid/engine/PrefixCounts.h"

#include <cstdint>
#include <vector>

namespace grid {

class VisibleLine {
  public:
    // Bits taken for each index: its flag and its prefix count.
    static constexpr int64_t kIndexBits = 8 * static_cast<int64_t>(sizeof(uint8_t) + sizeof(int64_t));

    class Flag {
      public:
        Flag(VisibleLine& line, int64_t i) : line_(line), i_(i) {}
        Flag(const Flag&) = default;
        operator bool() const { return line_.Get(i_); }
        Flag& operator=(bool visible) {
            line_.Set(i_, visible);
            return *this;
        }
        Flag& operator=(const Flag& other) { return *this = bool(other); }

      private:
        VisibleLine& line_;
        int64_t i_;
    };

    // Highest index, -1 when the line is empty.
    int64_t Last() const { return static_cast<int64_t>(flags_.size()) - 1; }
    bool Holds(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(flags_.size()); }
    // Indexes 0..last, the new ones taking `added`; a negative last empties the line.
    void Resize(int64_t last, bool added = false);
    // A resize to indexes 0..last in which every index from `first` on (and every one the
    // line did not hold) takes the flag, prepared whole (the flags and their counts) so that CommitResize
    // cannot fail.
    struct PendingResize {
        std::vector<uint8_t> flags;
        PrefixCounts counts;
    };
    PendingResize PrepareResize(int64_t last, int64_t first, bool visible) const;
    void CommitResize(PendingResize& p) noexcept;
    // Index k (from 1) takes the former flag of order[k - 1].
    void Permute(const std::vector<int64_t>& order);

    bool operator()(int64_t i) const {
        Check(i);
        return Get(i);
    }
    Flag operator()(int64_t i) {
        Check(i);
        return Flag(*this, i);
    }
    void Swap(int64_t a, int64_t b);

    // Visible indexes among 1..count (count beyond the line: up to the last).
    int64_t CountVisible(int64_t count) const;
    // The n-th visible index from 1 (n from 1), 0 when fewer are visible.
    int64_t NthVisible(int64_t n) const;
    // The first visible index after i, at i or after it, and the last before i, among the
    // indexes from 1; 0 when there is none. O(log n), however many are hidden between.
    int64_t NextVisible(int64_t i) const;
    int64_t VisibleFrom(int64_t i) const { return Holds(i) && i >= 1 && Get(i) ? i : NextVisible(i); }
    int64_t PreviousVisible(int64_t i) const;

  private:
    bool Get(int64_t i) const { return flags_[static_cast<size_t>(i)] != 0; }
    void Set(int64_t i, bool visible);
    void Check(int64_t i) const {
        if (!Holds(i)) ThrowOutOfBounds(i, static_cast<int64_t>(flags_.size()));
    }
    // Visible indexes among 0..i.
    int64_t Prefix(int64_t i) const;

    std::vector<uint8_t> flags_;
    PrefixCounts counts_; // over flags_
};

} // namespace grid
