#pragma once
// The order in which the grid's exchange sort leaves its rows, found in O(n log n).
//
// The exchange sort takes each position i in turn and, scanning j = i+1..n, exchanges
// positions i and j whenever the key at j sorts strictly before the key now at i. Its
// result is sorted; what needs care is the order of equal keys, which the exchanges
// shuffle. Two facts give that order without making the exchanges:
//  - The elements with keys up to some key v move among themselves exactly as the
//    exchange sort of their own subsequence would move them: larger elements never
//    decide whether a smaller one is exchanged.
//  - Within that subsequence, the elements equal to v move only as a block: each pass
//    takes out one smaller element; when the sequence then starts with a run of v's, the
//    first of them moves behind the others of that run, and the run absorbs the v's up to
//    the next smaller element.
// So the v's end in the order of a rotating queue: start with the v's before the first
// smaller element; for every smaller element rotate the queue by one and append the v's
// that follow it. Counting the smaller elements between two v's with prefix counts of
// marked positions (MarkCounts) and placing the queue's insertions offline makes the
// whole order O(n log n).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace grid {

// A key as the sort takes it, as two numbers compared in turn: its first eight bytes
// (KeyPrefix), then its length class (the length up to 8, or 9 for a longer key) above its
// index. Keys of at most eight bytes are then in order, equal keys by index, without
// reading their bytes again; only longer keys with equal first bytes compare their whole
// texts. Sixteen bytes an item keep the sort's moves small.
struct SortItem {
    static constexpr int kIndexBits = 60;
    static constexpr uint64_t kLongClass = 9;
    uint64_t prefix;
    uint64_t classAndIndex;
    int64_t Index() const { return static_cast<int64_t>(classAndIndex & ((uint64_t{1} << kIndexBits) - 1)); }
    static SortItem Of(std::string_view key, int64_t index, uint64_t prefix) {
        const uint64_t lengthClass = key.size() < kLongClass ? key.size() : kLongClass;
        return SortItem{prefix, (lengthClass << kIndexBits) | static_cast<uint64_t>(index)};
    }
};

// The sort's working memory, kept by a caller that sorts again and again: the items of
// the keys, the radix sort's second array and the order found. A sort of a million keys
// then writes into pages it has already touched instead of faulting in fresh ones.
struct SortScratch {
    std::vector<SortItem> items, spare;
    std::vector<int64_t> order;
    // Added to every index written into order (1 for a store that counts its lines from 1).
    int64_t orderBase = 0;
    // Set by each sort: true when some key ends at a position other than its index.
    bool moved = false;
};

// Keys compared byte by byte (the grid's text order). The result lists, for each final
// position, the index of the key that ends there. prefixes, when given, holds KeyPrefix of
// each key (taken while the key was at hand, so that sorting seldom reads the keys again).
std::vector<int64_t> ExchangeSortOrder(const std::vector<std::string_view>& keys,
                                       const std::vector<uint64_t>& prefixes = {});
// The same from scratch.items, one for each index 0..n-1, in any order (as the keys'
// storage gives them), into scratch.order (each index plus scratch.orderBase), with
// scratch.moved set when some key ends away from its index; keys[i] holds key i where the
// item of i is long (the others are not read, and keys may be empty when no item is long).
// The items are left in key order.
void ExchangeSortOrder(SortScratch& scratch, const std::vector<std::string_view>& keys);

// A key's first eight bytes as one number (zero bytes after a shorter key): numbers in
// order are keys in order, and equal numbers need the keys' further bytes. Taken for every
// key of a sort, so it reads the bytes with a few fixed-size loads (two overlapping ones
// for four to seven bytes) rather than a copy of variable length.
inline uint64_t KeyPrefix(std::string_view key) {
    const char* p = key.data();
    const size_t n = key.size();
    if constexpr (std::endian::native != std::endian::little) {
        uint64_t word = 0;
        for (size_t i = 0; i < 8; ++i)
            word = (word << 8) | (i < n ? static_cast<unsigned char>(p[i]) : 0u);
        return word;
    }
    uint64_t word = 0; // the bytes in memory order, zeros after a shorter key
    if (n >= 8) {
        std::memcpy(&word, p, 8);
    } else if (n >= 4) {
        uint32_t head = 0, tail = 0;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        word = head | (uint64_t{tail} << (8 * (n - 4)));
    } else if (n > 0) {
        word = uint64_t{static_cast<unsigned char>(p[0])} |
               (uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2))) |
               (uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1)));
    }
    return __builtin_bswap64(word);
}

} // namespace grid
