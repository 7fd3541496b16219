#include "grid/engine/ExchangeSortOrder.h"

#include <algorithm>
#include <cstring>

namespace grid {

namespace {

// Fenwick tree of counts over positions 0..n-1.
class CountTree {
  public:
    explicit CountTree(size_t n) : tree_(n + 1, 0) {}
    void Add(size_t position, int64_t amount) {
        for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += amount;
    }
    // Sum over positions 0..position-1.
    int64_t Before(size_t position) const {
        int64_t sum = 0;
        for (size_t i = position; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // The position holding the k-th count (k from 1), for a tree of zeros and ones.
    size_t FindKth(int64_t k) const {
        size_t position = 0, step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (position + step < tree_.size() && tree_[position + step] < k) {
                position += step;
                k -= tree_[position];
            }
        return position;
    }

  private:
    std::vector<int64_t> tree_;
};

// Final order of one group of equal keys. smallerBefore[k] counts the smaller keys ahead
// of the group's k-th member; smallerTotal counts all smaller keys.
std::vector<int64_t> GroupOrder(const std::vector<int64_t>& members,
                                const std::vector<int64_t>& smallerBefore, int64_t smallerTotal) {
    const size_t t = members.size();
    // Where each member enters the rotating queue, and where the queue finally starts.
    std::vector<int64_t> insertAt(t);
    int64_t start = 0, previous = 0;
    for (size_t k = 0; k < t; ++k) {
        if (k > 0) start = (start + smallerBefore[k] - previous) % static_cast<int64_t>(k);
        previous = smallerBefore[k];
        insertAt[k] = start;
        ++start;
    }
    start = (start + smallerTotal - previous) % static_cast<int64_t>(t);
    // Play the insertions backwards: the last one takes its slot among all t, each earlier
    // one its slot among those still free.
    CountTree free(t);
    for (size_t i = 0; i < t; ++i)
        free.Add(i, 1);
    std::vector<int64_t> queue(t);
    for (size_t k = t; k-- > 0;) {
        const size_t slot = free.FindKth(insertAt[k] + 1);
        queue[slot] = members[k];
        free.Add(slot, -1);
    }
    std::rotate(queue.begin(), queue.begin() + start, queue.end());
    return queue;
}

// A key with its first eight bytes as one number, which decides most comparisons
// without touching the key's bytes.
struct SortItem {
    uint64_t prefix;
    std::string_view key;
    int64_t index;
};

uint64_t KeyPrefix(std::string_view key) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, key.data(), std::min<size_t>(8, key.size()));
    uint64_t prefix = 0;
    for (unsigned char b : bytes)
        prefix = (prefix << 8) | b;
    return prefix;
}

// Indexes in key order, equal keys by index.
std::vector<int64_t> IndexesByKey(const std::vector<std::string_view>& keys) {
    std::vector<SortItem> items(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        items[i] = SortItem{KeyPrefix(keys[i]), keys[i], static_cast<int64_t>(i)};
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<int64_t> byKey(keys.size());
    for (size_t i = 0; i < items.size(); ++i)
        byKey[i] = items[i].index;
    return byKey;
}

} // namespace

std::vector<int64_t> ExchangeSortOrder(const std::vector<std::string_view>& keys) {
    const size_t n = keys.size();
    const std::vector<int64_t> byKey = IndexesByKey(keys);
    std::vector<int64_t> order;
    order.reserve(n);
    CountTree smaller(n);
    std::vector<int64_t> members, before;
    for (size_t first = 0; first < n;) {
        size_t last = first;
        while (last < n && keys[byKey[last]] == keys[byKey[first]])
            ++last;
        if (last - first == 1) {
            // A key of its own: nothing to rotate.
            order.push_back(byKey[first]);
            smaller.Add(static_cast<size_t>(byKey[first]), 1);
            first = last;
            continue;
        }
        members.assign(byKey.begin() + first, byKey.begin() + last);
        before.resize(members.size());
        for (size_t k = 0; k < members.size(); ++k)
            before[k] = smaller.Before(members[k]);
        for (int64_t m : GroupOrder(members, before, static_cast<int64_t>(first)))
            order.push_back(m);
        for (int64_t m : members)
            smaller.Add(m, 1);
        first = last;
    }
    return order;
}

} // namespace grid
