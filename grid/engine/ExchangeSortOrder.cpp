#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/MarkCounts.h"
#include "grid/engine/PrefixCounts.h"
#include "grid/engine/RadixSortByPrefix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace grid {

namespace {

// Scratch space of WriteGroupOrder, kept across groups.
struct GroupScratch {
    std::vector<int64_t> insertAt, queue;
};

// Groups of up to this many members rotate their queue in a SmallQueue on the stack.
constexpr size_t kSmallGroup = 64;

// For each divisor k of 1..kSmallGroup, 2^64 / k rounded up (0 for k = 1): x mod k is then
// the high half of (that times x, in 64 bits) times k, for x and k below 2^32, by two
// multiplications instead of a division.
constexpr std::array<uint64_t, kSmallGroup + 1> kModFactors = [] {
    std::array<uint64_t, kSmallGroup + 1> factors{};
    for (uint64_t k = 1; k <= kSmallGroup; ++k)
        factors[k] = ~uint64_t{0} / k + 1;
    return factors;
}();

// x mod k for x and k below 2^32, k from 1 to kSmallGroup, with no branch.
uint64_t SmallMod(uint64_t x, uint64_t k) {
    const unsigned __int128 low = kModFactors[k] * x;
    return static_cast<uint64_t>((low * k) >> 64);
}

// x mod k for x >= 0, k > 0.
int64_t Mod(int64_t x, int64_t k) {
    if (x < k) return x;
    const uint64_t ux = static_cast<uint64_t>(x), uk = static_cast<uint64_t>(k);
    if (uk <= kSmallGroup && (ux >> 32) == 0) return static_cast<int64_t>(SmallMod(ux, uk));
    if (((ux | uk) >> 32) == 0) return static_cast<uint32_t>(ux) % static_cast<uint32_t>(uk);
    return x % k;
}

// Writes the final order of one group of equal keys from out on. smallerBefore[k] counts
// the smaller keys ahead of the group's k-th member (for k >= 1: the rotation of a queue
// of one member is no rotation, so smallerBefore[0] is not read); smallerTotal counts all
// smaller keys. (Groups of up to kSmallGroup members take WriteSmallGroupOrder instead.)
void WriteGroupOrder(const std::vector<int64_t>& members, const std::vector<int64_t>& smallerBefore,
                     int64_t smallerTotal, GroupScratch& scratch, int64_t* out) {
    const size_t t = members.size();
    // Where each member enters the rotating queue, and where the queue finally starts.
    std::vector<int64_t>& insertAt = scratch.insertAt;
    insertAt.resize(t);
    int64_t start = 0, previous = 0;
    for (size_t k = 0; k < t; ++k) {
        if (k > 1) start = Mod(start + smallerBefore[k] - previous, static_cast<int64_t>(k));
        if (k == 1) start = 0;
        if (k > 0) previous = smallerBefore[k];
        insertAt[k] = start;
        ++start;
    }
    start = Mod(start + smallerTotal - previous, static_cast<int64_t>(t));
    std::vector<int64_t>& queue = scratch.queue;
    queue.resize(t);
    // Play the insertions backwards: the last one takes its slot among all t, each earlier
    // one its slot among those still free.
    PrefixCounts free(t);
    for (size_t i = 0; i < t; ++i)
        free.Add(i, 1);
    for (size_t k = t; k-- > 0;) {
        const size_t slot = free.FindKth(insertAt[k] + 1);
        queue[slot] = members[k];
        free.Add(slot, -1);
    }
    out = std::copy(queue.begin() + start, queue.end(), out);
    std::copy(queue.begin(), queue.begin() + start, out);
}

constexpr int kIndexBits = SortItem::kIndexBits;
constexpr uint64_t kLongClass = SortItem::kLongClass;

int64_t IndexOf(const SortItem& item) {
    return item.Index();
}

bool IsLong(const SortItem& item) {
    return (item.classAndIndex >> kIndexBits) == kLongClass;
}

bool SameKey(const SortItem& a, const SortItem& b, const std::vector<std::string_view>& keys) {
    if (a.prefix != b.prefix || (a.classAndIndex >> kIndexBits) != (b.classAndIndex >> kIndexBits))
        return false;
    return !IsLong(a) || keys[static_cast<size_t>(IndexOf(a))] == keys[static_cast<size_t>(IndexOf(b))];
}

bool ItemBefore(const SortItem& a, const SortItem& b, const std::vector<std::string_view>& keys) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (!IsLong(a) || !IsLong(b)) return a.classAndIndex < b.classAndIndex;
    const int c = keys[static_cast<size_t>(IndexOf(a))].compare(keys[static_cast<size_t>(IndexOf(b))]);
    return c != 0 ? c < 0 : a.classAndIndex < b.classAndIndex;
}

// The rotating queue of a small group: the members' ordinals in the group (0 to
// kSmallGroup - 1), a byte a slot, slot 8w + i in byte i of word w. A member joins with a
// fixed number of word operations and no branch on the slot: slots that lie at random make
// a loop of moves end where the processor cannot foresee, at a cost that dwarfed the moves.
class SmallQueue {
  public:
    // Puts ordinal at slot, the slots from slot to size - 1 moving one up (size: the
    // members so far, below kSmallGroup; slot: at most size).
    void Insert(size_t size, size_t slot, uint64_t ordinal) {
        const uint64_t everyByte = ordinal * 0x0101010101010101u;
        uint64_t carry = 0; // the top byte of the word below, moving up into this one
        for (size_t w = 0, last = size / 8; w <= last; ++w) {
            const uint64_t old = words_[w];
            const uint64_t movedUp = (old << 8) | carry;
            carry = old >> 56;
            const int64_t inWord = static_cast<int64_t>(slot) - static_cast<int64_t>(8 * w);
            const uint64_t keep = kBytesBelow[static_cast<size_t>(std::clamp<int64_t>(inWord, 0, 8))];
            const uint64_t at =
                kBytesBelow[static_cast<size_t>(std::clamp<int64_t>(inWord + 1, 0, 8))] & ~keep;
            words_[w] = (old & keep) | (movedUp & ~keep & ~at) | (everyByte & at);
        }
    }
    size_t At(size_t slot) const {
        return static_cast<size_t>((words_[slot / 8] >> (8 * (slot % 8))) & 0xFF);
    }

  private:
    static_assert(kSmallGroup <= 64, "a small group's queue is eight words of byte slots");
    // The low b bytes of a word, for b from 0 to 8.
    static constexpr std::array<uint64_t, 9> kBytesBelow = {
        0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0}};
    std::array<uint64_t, 8> words_{};
};

// The start of a queue of k members after `turns` more turns, its last member having joined
// at slot `start` (so that the queue started one slot after it): (start + 1 + turns) mod k,
// for start below k - 1 (0 for k = 1) and turns below 2^32. The next member joins there.
uint64_t TurnQueue(uint64_t start, uint64_t turns, uint64_t k) {
    const uint64_t next = start + 1 + SmallMod(turns, k);
    return next >= k ? next - k : next;
}

// WriteGroupOrder for a group of 2..kSmallGroup members, items[first..last), marking each
// member as it asks for its count of smaller keys and playing the queue's insertions as
// they happen. Members come by index, so the k members marked before member k all lie
// ahead of it: its count of smaller keys is the marks ahead of it less k.
void WriteSmallGroupOrder(const std::vector<SortItem>& items, size_t first, size_t last, MarkCounts& smaller,
                          int64_t* out) {
    const size_t t = last - first;
    SmallQueue queue; // member 0 in slot 0
    smaller.Mark(static_cast<size_t>(IndexOf(items[first])));
    uint64_t start = 0, previous = 0;
    for (size_t k = 1; k < t; ++k) {
        const size_t member = static_cast<size_t>(IndexOf(items[first + k]));
        const uint64_t before = static_cast<uint64_t>(smaller.Before(member)) - k;
        smaller.Mark(member);
        // The queue of k members turns once for each smaller key since the last member; the
        // member joins at its end.
        start = TurnQueue(start, before - previous, k);
        previous = before;
        queue.Insert(k, start, k);
    }
    start = TurnQueue(start, first - previous, t);
    for (size_t j = 0; j < t; ++j) {
        const size_t slot = start + j < t ? start + j : start + j - t;
        out[j] = IndexOf(items[first + queue.At(slot)]);
    }
}

// Puts one run of equal prefixes, items[first..last), in full key order, equal keys by
// index (as WriteSmallGroupOrder counts on), unless it is already (the common run: short
// keys of one length, given by index, which the stable radix sort leaves by index).
void OrderRun(std::vector<SortItem>& items, size_t first, size_t last,
              const std::vector<std::string_view>& keys) {
    bool anyLong = IsLong(items[first]), inOrder = true;
    for (size_t k = first + 1; k < last; ++k) {
        anyLong = anyLong || IsLong(items[k]);
        inOrder = inOrder && items[k - 1].classAndIndex < items[k].classAndIndex;
    }
    const auto from = items.begin() + static_cast<std::ptrdiff_t>(first),
               to = items.begin() + static_cast<std::ptrdiff_t>(last);
    if (anyLong)
        std::sort(from, to, [&](const SortItem& a, const SortItem& b) { return ItemBefore(a, b, keys); });
    else if (!inOrder) // short keys of one prefix: by length class, then index
        std::sort(from, to,
                  [](const SortItem& a, const SortItem& b) { return a.classAndIndex < b.classAndIndex; });
}

} // namespace

std::vector<int64_t> ExchangeSortOrder(const std::vector<std::string_view>& keys,
                                       const std::vector<uint64_t>& prefixes) {
    SortScratch scratch;
    scratch.items.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        scratch.items[i] = SortItem::Of(keys[i], static_cast<int64_t>(i),
                                        prefixes.empty() ? KeyPrefix(keys[i]) : prefixes[i]);
    ExchangeSortOrder(scratch, keys);
    return std::move(scratch.order);
}

void ExchangeSortOrder(SortScratch& scratch, const std::vector<std::string_view>& keys) {
    std::vector<SortItem>& items = scratch.items;
    const size_t n = items.size();
    // By prefix (a stable sort, so items of one prefix keep the order they came in), then
    // run by run of equal prefixes in full order, each run's groups of equal keys placed
    // while it is at hand.
    RadixSortByPrefix(items, scratch.spare);
    std::vector<int64_t>& order = scratch.order;
    order.resize(n);
    const int64_t base = scratch.orderBase;
    bool moved = false;
    MarkCounts smaller(n);
    std::vector<int64_t> members, before;
    GroupScratch groupScratch;
    // The marks' memory for the items a few groups ahead is asked for early: their
    // positions lie at random.
    constexpr size_t kAhead = 32;
    for (size_t k = 0; k < std::min(n, kAhead); ++k)
        smaller.Prefetch(static_cast<size_t>(IndexOf(items[k])));
    size_t asked = std::min(n, kAhead);
    for (size_t run = 0; run < n;) {
        for (; asked < std::min(n, run + kAhead); ++asked)
            smaller.Prefetch(static_cast<size_t>(IndexOf(items[asked])));
        size_t runEnd = run + 1;
        while (runEnd < n && items[runEnd].prefix == items[run].prefix)
            ++runEnd;
        OrderRun(items, run, runEnd, keys);
        for (size_t first = run; first < runEnd;) {
            size_t last = first + 1;
            while (last < runEnd && SameKey(items[last], items[first], keys))
                ++last;
            int64_t* out = order.data() + first;
            if (last - first == 1) { // a key of its own: nothing to rotate
                *out = IndexOf(items[first]);
                smaller.Mark(static_cast<size_t>(*out));
            } else if (last - first <= kSmallGroup) { // marks its members
                WriteSmallGroupOrder(items, first, last, smaller, out);
            } else {
                members.clear();
                for (size_t k = first; k < last; ++k)
                    members.push_back(IndexOf(items[k]));
                before.resize(members.size());
                for (size_t k = 1; k < members.size(); ++k)
                    before[k] = smaller.Before(static_cast<size_t>(members[k]));
                WriteGroupOrder(members, before, static_cast<int64_t>(first), groupScratch, out);
                for (const int64_t member : members)
                    smaller.Mark(static_cast<size_t>(member));
            }
            for (size_t k = first; k < last; ++k) {
                moved = moved || order[k] != static_cast<int64_t>(k);
                order[k] += base;
            }
            first = last;
        }
        run = runEnd;
    }
    scratch.moved = moved;
}

} // namespace grid
