#pragma once
// The visible flags of the grid's rows (or columns), indexed 0..last like a GridLine, with
// the prefix counts of the visible indexes kept up to date (a Fenwick tree) through every
// write, exchange, rearrangement and resize. So the number of visible indexes up to a
// count, and the n-th visible index, take O(log n) instead of a scan from index 1.
// Beside each flag it keeps whether the index takes room (its size is not 0, told by the
// size line, SizeLine), with prefix counts of the indexes both visible and taking room: a
// run of visible lines of no size is passed in O(log n) as a hidden run is.
#include "grid/engine/GridArray.h"
#include "grid/engine/PrefixCounts.h"

#include <cstdint>
#include <vector>

namespace grid {

class VisibleLine {
  public:
    // Bits taken for each index: its two flags and their prefix counts.
    static constexpr int64_t kIndexBits = 16 * static_cast<int64_t>(sizeof(uint8_t) + sizeof(int64_t));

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
    // Indexes 0..last, the new ones taking `added` (and room); a negative last empties the line.
    void Resize(int64_t last, bool added = false);
    // What a new index holds: its visible flag and whether its size takes room.
    struct NewIndex {
        bool visible = true, sized = true;
    };
    // A resize to indexes 0..last in which every index from `first` on (and every one the
    // line did not hold) takes the new index's flags, prepared whole (the flags and their
    // counts) so that CommitResize cannot fail.
    struct PendingResize {
        std::vector<uint8_t> flags, sized;
        PrefixCounts counts, room;
    };
    PendingResize PrepareResize(int64_t last, int64_t first, NewIndex added) const;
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
    // The last visible index among 1..count, 0 when none is.
    int64_t LastVisible(int64_t count) const { return NthVisible(CountVisible(count)); }

    // Whether the index's size takes room (is not 0): the size line tells every change.
    void SetSized(int64_t i, bool sized);
    // The first index at i or after it (from 1) that is visible and takes room; 0 when
    // none is. O(log n), however many hidden or empty ones lie between.
    int64_t SizedFrom(int64_t i) const;

  private:
    bool Get(int64_t i) const { return flags_[static_cast<size_t>(i)] != 0; }
    void Set(int64_t i, bool visible);
    void Check(int64_t i) const {
        if (!Holds(i)) ThrowOutOfBounds(i, static_cast<int64_t>(flags_.size()));
    }
    // Visible indexes among 0..i.
    int64_t Prefix(int64_t i) const;

    std::vector<uint8_t> flags_, sized_;
    PrefixCounts counts_; // over flags_
    PrefixCounts room_;   // over the indexes both visible and sized
    // The room counts built from the flags (after a change of many of them).
    static PrefixCounts RoomOf(const std::vector<uint8_t>& flags, const std::vector<uint8_t>& sized);
};

} // namespace grid
