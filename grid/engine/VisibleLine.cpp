#include "grid/engine/VisibleLine.h"

#include <algorithm>

namespace grid {

void VisibleLine::Resize(int64_t last, bool added) {
    PendingResize p = PrepareResize(last, Last() + 1, added);
    CommitResize(p);
}

VisibleLine::PendingResize VisibleLine::PrepareResize(int64_t last, int64_t first, bool visible) const {
    const size_t size = last < 0 ? 0 : static_cast<size_t>(last) + 1;
    const size_t kept = std::min({static_cast<size_t>(std::max<int64_t>(first, 0)), flags_.size(), size});
    PendingResize p;
    p.flags.reserve(size);
    p.flags.assign(flags_.begin(), flags_.begin() + static_cast<std::ptrdiff_t>(kept));
    p.flags.resize(size, visible ? 1 : 0);
    p.counts.Assign(p.flags);
    return p;
}

void VisibleLine::CommitResize(PendingResize& p) noexcept {
    flags_.swap(p.flags);
    std::swap(counts_, p.counts);
}

void VisibleLine::Permute(const std::vector<int64_t>& order) {
    // With every index from 1 shown (or every one hidden) the flags stay as they are.
    const int64_t shown = CountVisible(Last());
    if (shown == 0 || shown == Last()) return;
    std::vector<uint8_t> moved;
    moved.reserve(order.size());
    for (int64_t source : order)
        moved.push_back(flags_[static_cast<size_t>(source)]);
    std::copy(moved.begin(), moved.end(), flags_.begin() + 1);
    counts_.Assign(flags_);
}

void VisibleLine::Set(int64_t i, bool visible) {
    if (Get(i) == visible) return;
    flags_[static_cast<size_t>(i)] = visible ? 1 : 0;
    counts_.Add(static_cast<size_t>(i), visible ? 1 : -1);
}

void VisibleLine::Swap(int64_t a, int64_t b) {
    Check(a);
    Check(b);
    const bool first = Get(a);
    Set(a, Get(b));
    Set(b, first);
}

int64_t VisibleLine::Prefix(int64_t i) const {
    if (i < 0) return 0;
    return counts_.Before(static_cast<size_t>(std::min(i, Last())) + 1);
}

int64_t VisibleLine::CountVisible(int64_t count) const {
    if (count < 1 || flags_.empty()) return 0;
    return Prefix(count) - (flags_[0] ? 1 : 0);
}

int64_t VisibleLine::NthVisible(int64_t n) const {
    if (n < 1 || flags_.empty()) return 0;
    const int64_t k = n + (flags_[0] ? 1 : 0); // the k-th visible counting index 0
    if (k > Prefix(Last())) return 0;
    return static_cast<int64_t>(counts_.FindKth(k));
}

int64_t VisibleLine::NextVisible(int64_t i) const {
    if (flags_.empty() || i >= Last()) return 0;
    if (i >= 0 && flags_[static_cast<size_t>(i) + 1]) return i + 1; // the common case: no gap
    const int64_t k = Prefix(std::max<int64_t>(i, 0)) + 1;          // the k-th visible counting index 0
    if (k > Prefix(Last())) return 0;
    return static_cast<int64_t>(counts_.FindKth(k));
}

int64_t VisibleLine::PreviousVisible(int64_t i) const {
    if (flags_.empty() || i <= 1) return 0;
    const int64_t k = Prefix(i - 1);
    return k == 0 ? 0 : static_cast<int64_t>(counts_.FindKth(k)); // index 0, the header, is none
}

} // namespace grid
