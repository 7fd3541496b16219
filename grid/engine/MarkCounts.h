#pragma once
// Positions 0..n-1 that are marked one by one, with the number of marked positions before
// any position: a bit a position, and prefix counts over blocks of 256 positions (a
// Fenwick tree of 32-bit counts, 1/64 of a bit a position: 16 KB for a million positions,
// small enough to stay in the nearest cache). Marking and counting take O(log(n / 256))
// steps in that tree and at most four words of bits.
#include "grid/engine/PrefixCounts.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace grid {

class MarkCounts {
  public:
    // At most 2^32 - 1 positions, so that every count fits the tree's 32 bits.
    explicit MarkCounts(size_t n) : bits_(Words(n), 0), blocks_((n + kBlock - 1) / kBlock) {}
    // Marks a position not marked before.
    void Mark(size_t position) {
        bits_[position / 64] |= uint64_t{1} << (position % 64);
        blocks_.Add(position / kBlock, 1);
    }
    // Marked positions among 0..position-1.
    int64_t Before(size_t position) const {
        const size_t word = position / 64, bit = position % 64;
        int64_t sum = blocks_.Before(position / kBlock);
        for (size_t w = position / kBlock * (kBlock / 64); w < word; ++w)
            sum += Ones(bits_[w]);
        return bit == 0 ? sum : sum + Ones(bits_[word] & ((uint64_t{1} << bit) - 1));
    }

  private:
    static constexpr size_t kBlock = 256;
    // The words of bits for n positions; a count past 32 bits is refused before anything
    // is allocated.
    static size_t Words(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max())
            throw std::length_error("MarkCounts: too many positions");
        return (n + 63) / 64;
    }
    // The set bits of a word, counted in the word itself (no call into the runtime
    // library where the processor's own instruction is not assumed).
    static int64_t Ones(uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int64_t>((x * 0x0101010101010101u) >> 56);
    }

    std::vector<uint64_t> bits_;
    PrefixCounts<uint32_t> blocks_; // marked positions in each block
};

} // namespace grid
