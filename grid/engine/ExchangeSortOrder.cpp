#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/PrefixCounts.h"

#include <algorithm>
#include <cstring>

namespace grid {

namespace {

// Scratch space of GroupOrder, kept across groups.
struct GroupScratch {
    std::vector<int64_t> insertAt, queue;
};

// Appends the final order of one group of equal keys. smallerBefore[k] counts the smaller
// keys ahead of the group's k-th member; smallerTotal counts all smaller keys.
void AppendGroupOrder(const std::vector<int64_t>& members, const std::vector<int64_t>& smallerBefore,
                      int64_t smallerTotal, GroupScratch& scratch, std::vector<int64_t>& order) {
    const size_t t = members.size();
    // Where each member enters the rotating queue, and where the queue finally starts.
    std::vector<int64_t>& insertAt = scratch.insertAt;
    insertAt.resize(t);
    int64_t start = 0, previous = 0;
    for (size_t k = 0; k < t; ++k) {
        if (k > 0) start = (start + smallerBefore[k] - previous) % static_cast<int64_t>(k);
        previous = smallerBefore[k];
        insertAt[k] = start;
        ++start;
    }
    start = (start + smallerTotal - previous) % static_cast<int64_t>(t);
    std::vector<int64_t>& queue = scratch.queue;
    if (t <= 64) {
        // A small group: the insertions played as they happen.
        queue.clear();
        for (size_t k = 0; k < t; ++k)
            queue.insert(queue.begin() + insertAt[k], members[k]);
    } else {
        // Play the insertions backwards: the last one takes its slot among all t, each
        // earlier one its slot among those still free.
        PrefixCounts free(t);
        for (size_t i = 0; i < t; ++i)
            free.Add(i, 1);
        queue.assign(t, 0);
        for (size_t k = t; k-- > 0;) {
            const size_t slot = free.FindKth(insertAt[k] + 1);
            queue[slot] = members[k];
            free.Add(slot, -1);
        }
    }
    order.insert(order.end(), queue.begin() + start, queue.end());
    order.insert(order.end(), queue.begin(), queue.begin() + start);
}

// A key with its first eight bytes as one number, which decides most comparisons
// without touching the key's bytes.
struct SortItem {
    uint64_t prefix;
    std::string_view key;
    int64_t index;
};

// Keys of at most eight bytes are equal when their prefixes and lengths are: their bytes
// need not be read again.
bool SameKey(const SortItem& a, const SortItem& b) {
    if (a.prefix != b.prefix || a.key.size() != b.key.size()) return false;
    return a.key.size() <= 8 || a.key == b.key;
}

// The keys in key order, equal keys by index.
std::vector<SortItem> ItemsByKey(const std::vector<std::string_view>& keys,
                                 const std::vector<uint64_t>& prefixes) {
    std::vector<SortItem> items(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        items[i] =
            SortItem{prefixes.empty() ? KeyPrefix(keys[i]) : prefixes[i], keys[i], static_cast<int64_t>(i)};
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (SameKey(a, b)) return a.index < b.index;
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    return items;
}

} // namespace

uint64_t KeyPrefix(std::string_view key) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, key.data(), std::min<size_t>(8, key.size()));
    uint64_t prefix = 0;
    for (unsigned char b : bytes)
        prefix = (prefix << 8) | b;
    return prefix;
}

std::vector<int64_t> ExchangeSortOrder(const std::vector<std::string_view>& keys,
                                       const std::vector<uint64_t>& prefixes) {
    const size_t n = keys.size();
    const std::vector<SortItem> items = ItemsByKey(keys, prefixes);
    std::vector<int64_t> order;
    order.reserve(n);
    PrefixCounts smaller(n);
    std::vector<int64_t> members, before;
    GroupScratch scratch;
    for (size_t first = 0; first < n;) {
        size_t last = first + 1;
        while (last < n && SameKey(items[last], items[first]))
            ++last;
        if (last - first == 1) {
            // A key of its own: nothing to rotate.
            order.push_back(items[first].index);
            smaller.Add(static_cast<size_t>(items[first].index), 1);
            first = last;
            continue;
        }
        members.clear();
        for (size_t k = first; k < last; ++k)
            members.push_back(items[k].index);
        before.resize(members.size());
        for (size_t k = 0; k < members.size(); ++k)
            before[k] = smaller.Before(static_cast<size_t>(members[k]));
        AppendGroupOrder(members, before, static_cast<int64_t>(first), scratch, order);
        for (int64_t m : members)
            smaller.Add(static_cast<size_t>(m), 1);
        first = last;
    }
    return order;
}

} // namespace grid
