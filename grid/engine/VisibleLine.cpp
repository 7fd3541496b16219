#include "grid/engine/VisibleLine.h"

#include <algorithm>

namespace grid {

void VisibleLine::Resize(int64_t last, bool added) {
    const size_t size = last < 0 ? 0 : static_cast<size_t>(last) + 1;
    if (size == flags_.size()) return;
    flags_.resize(size, added ? 1 : 0);
    Rebuild();
}

void VisibleLine::Permute(const std::vector<int64_t>& order) {
    std::vector<uint8_t> moved;
    moved.reserve(order.size());
    for (int64_t source : order)
        moved.push_back(flags_[static_cast<size_t>(source)]);
    std::copy(moved.begin(), moved.end(), flags_.begin() + 1);
    Rebuild();
}

void VisibleLine::Rebuild() {
    const size_t n = flags_.size();
    tree_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += flags_[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) tree_[parent] += tree_[i];
    }
}

void VisibleLine::Set(int64_t i, bool visible) {
    if (Get(i) == visible) return;
    flags_[static_cast<size_t>(i)] = visible ? 1 : 0;
    const int64_t delta = visible ? 1 : -1;
    for (size_t k = static_cast<size_t>(i) + 1; k < tree_.size(); k += k & (~k + 1))
        tree_[k] += delta;
}

void VisibleLine::Swap(int64_t a, int64_t b) {
    Check(a);
    Check(b);
    const bool first = Get(a);
    Set(a, Get(b));
    Set(b, first);
}

int64_t VisibleLine::Prefix(int64_t i) const {
    int64_t sum = 0;
    if (i < 0) return 0;
    for (size_t k = static_cast<size_t>(std::min(i, Last())) + 1; k > 0; k -= k & (~k + 1))
        sum += tree_[k];
    return sum;
}

int64_t VisibleLine::CountVisible(int64_t count) const {
    if (count < 1 || flags_.empty()) return 0;
    return Prefix(count) - (flags_[0] ? 1 : 0);
}

int64_t VisibleLine::NthVisible(int64_t n) const {
    if (n < 1 || flags_.empty()) return 0;
    int64_t k = n + (flags_[0] ? 1 : 0); // the k-th set flag counting index 0
    if (k > Prefix(Last())) return 0;
    size_t position = 0, step = 1;
    while (step * 2 < tree_.size())
        step *= 2;
    for (; step > 0; step /= 2)
        if (position + step < tree_.size() && tree_[position + step] < k) {
            position += step;
            k -= tree_[position];
        }
    return static_cast<int64_t>(position); // tree position + 1 is the index + 1
}

} // namespace grid
