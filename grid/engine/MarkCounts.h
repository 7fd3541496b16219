#pragma once
// Positions 0..n-1 that are marked one by one, with the number of marked positions before
// any position: a bit a position, and prefix counts over 64-bit words (a Fenwick tree a
// sixty-fourth of the positions' size, small enough to stay in cache). Marking and counting
// take O(log(n / 64)).
#include "grid/engine/PrefixCounts.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grid {

class MarkCounts {
  public:
    explicit MarkCounts(size_t n) : bits_((n + 63) / 64, 0), words_((n + 63) / 64) {}
    // Marks a position not marked before.
    void Mark(size_t position) {
        bits_[position / 64] |= uint64_t{1} << (position % 64);
        words_.Add(position / 64, 1);
    }
    // Marked positions among 0..position-1.
    int64_t Before(size_t position) const {
        const size_t word = position / 64, bit = position % 64;
        const int64_t partial = bit == 0 ? 0 : std::popcount(bits_[word] & ((uint64_t{1} << bit) - 1));
        return words_.Before(word) + partial;
    }

  private:
    std::vector<uint64_t> bits_;
    PrefixCounts words_; // marked positions in each word
};

} // namespace grid
