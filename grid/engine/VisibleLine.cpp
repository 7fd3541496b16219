/*
 * Keeps two byte flags for each index, visible and sized, and two prefix-count trees: counts_ over
 * the visible flags and room_ over the indexes both visible and sized. Set and SetSized move the
 * trees by one. Resizes and Permute rebuild both trees in O(n) from new vectors before anything is
 * swapped in. Queries turn an index into a rank with Before and a rank back into an index with
 * FindKth.
 */
#include "grid/engine/VisibleLine.h"

#include <algorithm>

namespace grid {

void VisibleLine::Resize(int64_t last, bool added) {
    // first is one past the current last, so every index already held keeps its flags.
    PendingResize p = PrepareResize(last, Last() + 1, NewIndex{added, true});
    CommitResize(p);
}

namespace {

// The first `kept` of the bytes, then `added` up to the size.
std::vector<uint8_t> KeptThenAdded(const std::vector<uint8_t>& bytes, size_t kept, size_t size, bool added) {
    std::vector<uint8_t> out;
    out.reserve(size);
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    out.resize(size, added ? 1 : 0);
    return out;
}

} // namespace

VisibleLine::PendingResize VisibleLine::PrepareResize(int64_t last, int64_t first, NewIndex added) const {
    const size_t size = last < 0 ? 0 : static_cast<size_t>(last) + 1;
    // With 10 flags, first 4 and last 7, the size is 8 and kept is 4: indexes 0..3 keep their
    // flags and 4..7 take the new ones.
    const size_t kept = std::min({static_cast<size_t>(std::max<int64_t>(first, 0)), flags_.size(), size});
    PendingResize p;
    p.flags = KeptThenAdded(flags_, kept, size, added.visible);
    p.sized = KeptThenAdded(sized_, kept, size, added.sized);
    p.counts.Assign(p.flags);
    p.room = RoomOf(p.flags, p.sized);
    return p;
}

// Only swaps happen here, so nothing can throw; the old contents end up in p.
void VisibleLine::CommitResize(PendingResize& p) noexcept {
    flags_.swap(p.flags);
    sized_.swap(p.sized);
    std::swap(counts_, p.counts);
    std::swap(room_, p.room);
}

PrefixCounts VisibleLine::RoomOf(const std::vector<uint8_t>& flags, const std::vector<uint8_t>& sized) {
    std::vector<uint8_t> both(flags.size());
    for (size_t i = 0; i < flags.size(); ++i)
        both[i] = flags[i] && sized[i] ? 1 : 0;
    PrefixCounts room;
    room.Assign(both);
    return room;
}

void VisibleLine::Permute(const std::vector<int64_t>& order) {
    // With every index from 1 shown (or every one hidden) the flags stay as they are.
    const int64_t shown = CountVisible(Last());
    if (shown == 0 || shown == Last()) return;
    // Everything is made before the line changes: a failed allocation leaves it as it was.
    std::vector<uint8_t> next(flags_);
    // Index k + 1 takes the flag of order[k]; at() throws before any swap, so the line stays
    // unchanged.
    for (size_t k = 0; k < order.size(); ++k)
        next.at(k + 1) = flags_.at(static_cast<size_t>(order[k]));
    PrefixCounts counts, room = RoomOf(next, sized_);
    counts.Assign(next);
    flags_.swap(next);
    std::swap(counts_, counts);
    std::swap(room_, room);
}

void VisibleLine::Set(int64_t i, bool visible) {
    if (Get(i) == visible) return;
    const size_t at = static_cast<size_t>(i);
    flags_[at] = visible ? 1 : 0;
    counts_.Add(at, visible ? 1 : -1);
    // room_ counts an index only when it is both visible and sized.
    if (sized_[at]) room_.Add(at, visible ? 1 : -1);
}

void VisibleLine::SetSized(int64_t i, bool sized) {
    Check(i);
    const size_t at = static_cast<size_t>(i);
    if ((sized_[at] != 0) == sized) return;
    sized_[at] = sized ? 1 : 0;
    if (flags_[at]) room_.Add(at, sized ? 1 : -1);
}

int64_t VisibleLine::SizedFrom(int64_t i) const {
    const int64_t from = std::max<int64_t>(i, 1);
    if (from > Last()) return 0;
    if (flags_[static_cast<size_t>(from)] && sized_[static_cast<size_t>(from)]) return from;
    // Before(from) counts the room-taking indexes below from. With such indexes at 0, 2 and 5 and
    // from 3, k is 3 and FindKth gives 5.
    const int64_t k = room_.Before(static_cast<size_t>(from)) + 1; // the k-th such index counting index 0
    if (k > room_.Before(flags_.size())) return 0;
    return static_cast<int64_t>(room_.FindKth(k));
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
    // Visible indexes among 0..i, with i clamped to the last index.
    return counts_.Before(static_cast<size_t>(std::min(i, Last())) + 1);
}

int64_t VisibleLine::CountVisible(int64_t count) const {
    if (count < 1 || flags_.empty()) return 0;
    // Index 0 lies outside 1..count, so its flag is taken off.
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
    // A negative i starts from 0. With visible indexes 0 and 3 and i = 1, k is 2 and FindKth gives
    // 3.
    const int64_t k = Prefix(std::max<int64_t>(i, 0)) + 1;          // the k-th visible counting index 0
    if (k > Prefix(Last())) return 0;
    return static_cast<int64_t>(counts_.FindKth(k));
}

int64_t VisibleLine::PreviousVisible(int64_t i) const {
    if (flags_.empty() || i <= 1) return 0;
    // Prefix(i - 1) is the rank, counting index 0, of the last visible index below i.
    const int64_t k = Prefix(i - 1);
    return k == 0 ? 0 : static_cast<int64_t>(counts_.FindKth(k)); // index 0, the header, is none
}

} // namespace grid
