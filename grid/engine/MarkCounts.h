#pragma once
// Positions 0..n-1 that are marked one by one, with the number of marked positions before
// any position: a bit a position, and above the words of bits a tree of sixteen-way nodes.
// Each node holds, for each of its sixteen children, the marks in the children before it,
// so that counting reads one number on each level and the word's own bits, and marking
// adds one to the later children of one node on each level. Both take a fixed amount of
// work on each level with no branch on the data (a node is sixteen 32-bit counts, 64 bytes,
// one or two cache lines as the allocation falls), which beats a tree of sums whose walks
// vary in length. For a million positions the bits take 125 KB and the nodes 66 KB, four
// levels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace grid {

class MarkCounts {
  public:
    // At most 2^32 - 1 positions, so that every count fits the nodes' 32 bits.
    explicit MarkCounts(size_t n) : bits_(Words(n), 0) {
        size_t units = bits_.size(), size = 0;
        do {
            offsets_[levels_++] = size;
            units = (units + kFan - 1) / kFan;
            size += units * kFan;
        } while (units > 1);
        counts_.assign(size, 0);
    }
    // Marks a position not marked before.
    void Mark(size_t position) {
        size_t unit = position / 64;
        bits_[unit] |= uint64_t{1} << (position % 64);
        for (size_t level = 0; level < levels_; ++level) {
            uint32_t* node = counts_.data() + offsets_[level] + (unit & ~(kFan - 1));
            const int32_t child = static_cast<int32_t>(unit & (kFan - 1));
            // Four lanes at a time: a lane past the child takes one (a true comparison
            // gives all ones, -1).
            for (size_t k = 0; k < kFan; k += 4) {
                Lanes counts;
                std::memcpy(&counts, node + k, sizeof counts);
                const Indexes lane = {int32_t(k), int32_t(k + 1), int32_t(k + 2), int32_t(k + 3)};
                counts -= reinterpret_cast<Lanes>(lane > child);
                std::memcpy(node + k, &counts, sizeof counts);
            }
            unit /= kFan;
        }
    }
    // Asks for the memory that Mark and Before read for a position (its word of bits and
    // its lowest node), ahead of the calls.
    void Prefetch(size_t position) const {
        const size_t unit = position / 64;
        __builtin_prefetch(bits_.data() + unit);
        __builtin_prefetch(counts_.data() + (unit & ~(kFan - 1)));
    }
    // Marked positions among 0..position-1.
    int64_t Before(size_t position) const {
        size_t unit = position / 64;
        const size_t bit = position % 64;
        int64_t sum = bit == 0 ? 0 : Ones(bits_[unit] & ((uint64_t{1} << bit) - 1));
        for (size_t level = 0; level < levels_; ++level) {
            sum += counts_[offsets_[level] + unit];
            unit /= kFan;
        }
        return sum;
    }

  private:
    static constexpr size_t kFan = 16;
    // Four counts as one value of the processor's vector registers (unsigned, so that
    // adding wraps as the counts do).
    using Lanes = uint32_t __attribute__((vector_size(16)));
    using Indexes = int32_t __attribute__((vector_size(16)));
    // The words of bits for n positions (one spare, so that the position n may be asked
    // about); a count past 32 bits is refused before anything is allocated.
    static size_t Words(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max())
            throw std::length_error("MarkCounts: too many positions");
        return n / 64 + 1;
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
    // The levels' nodes one after the other, level 0 (over the words) first.
    std::vector<uint32_t> counts_;
    // 2^32 positions make 2^26 words: at most seven levels of sixteen.
    std::array<size_t, 8> offsets_{};
    size_t levels_ = 0;
};

} // namespace grid
