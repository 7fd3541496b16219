#pragma once
// A stable least-significant-digit radix sort of items by their 64-bit prefix field, a
// byte a pass (256 buckets stay in cache while the items are scattered). The counts of all
// eight bytes are taken in one read, and a byte that is the same in every item (as the
// leading and trailing bytes of short keys mostly are) takes no pass. Items of one prefix
// keep the order they came in.
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace grid {

// spare is the passes' second array: a caller that sorts again and again keeps it, so
// that each sort writes into memory it has already touched. Its contents are left over.
template <class Item> void RadixSortByPrefix(std::vector<Item>& items, std::vector<Item>& spare) {
    std::array<std::array<size_t, 256>, 8> counts{};
    for (const Item& item : items)
        for (int b = 0; b < 8; ++b)
            ++counts[b][(item.prefix >> (8 * b)) & 0xFF];
    for (int b = 0; b < 8; ++b) {
        std::array<size_t, 256>& count = counts[b];
        if (std::any_of(count.begin(), count.end(), [&](size_t n) { return n == items.size(); })) continue;
        size_t start = 0;
        for (size_t& n : count)
            start += std::exchange(n, start);
        spare.resize(items.size());
        for (const Item& item : items)
            spare[count[(item.prefix >> (8 * b)) & 0xFF]++] = item;
        items.swap(spare);
    }
}

template <class Item> void RadixSortByPrefix(std::vector<Item>& items) {
    std::vector<Item> spare;
    RadixSortByPrefix(items, spare);
}

} // namespace grid
