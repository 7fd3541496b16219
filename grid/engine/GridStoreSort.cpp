// The store's two sorts: the exchange sort, and its O(n log n) equivalent for the
// built-in comparison.
#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/GridStore.h"

#include "framework/core/Thread.h"

#include <algorithm>
#include <list>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace grid {

namespace {

// The exchange sort over positions 1..n: keyAt reads the value now at a position.
template <class KeyAt, class Exchange>
void ExchangeSort(int64_t n, KeyAt keyAt, const GridStore::ValueComparison* custom, Exchange exchange) {
    for (int64_t i = 1; i <= n - 1; ++i) {
        fw::Text a = keyAt(i);
        for (int64_t j = i + 1; j <= n; ++j) {
            const fw::Text& b = keyAt(j);
            const int64_t result = custom ? (*custom)(a, b) : GridStore::CompareValues(a, b);
            if (result > 0) {
                exchange(j, i);
                a = keyAt(i);
            }
            fw::YieldToNextThread();
        }
        fw::YieldToNextThread();
    }
}

// A value sorts by its characters as UTF-8 bytes (Text::ToUTF8, which reads the stray bytes
// of a UTF-8 text as MacRoman, as it reads a raw-byte text): its sort key is Text::Utf8View,
// its own bytes or its conversion.

// Indexes go to their places in blocks of 2^kBlockShift.
constexpr int kBlockShift = 12;

// Puts the items, given in `staged` in any order with each index 0..n-1 once (counts[b + 1]
// holding how many fall in block b of 2^kBlockShift indexes), into `items` at their
// indexes: first block by block into `items` (a few hundred streams of writes in order),
// then each block to its places in `staged` (a window of 64 KB that stays in cache), the
// two arrays then exchanged. One write at random for each item would miss the cache for
// nearly every one.
void PlaceByIndex(std::vector<SortItem>& staged, std::vector<size_t>& counts, std::vector<SortItem>& items) {
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    items.resize(staged.size());
    for (const SortItem& item : staged)
        items[counts.at(static_cast<size_t>(item.Index()) >> kBlockShift)++] = item;
    for (const SortItem& item : items)
        staged.at(static_cast<size_t>(item.Index())) = item;
    items.swap(staged);
}

// The sort items of positions 1..n (indexes from 0) in scratch.items, each at its index
// whatever order forEachKey gives them in (index, value): the radix sort then leaves equal
// keys by index with nothing more to do. Returns the keys longer than eight bytes by
// index for the comparisons that need their whole text (empty when no key is long).
// Converted keys are kept in `converted`.
template <class ForEachKey>
std::vector<std::string_view> SortKeys(int64_t n, ForEachKey forEachKey, SortScratch& scratch,
                                       std::list<std::string>& converted) {
    // Taken in the order given, into the radix sort's second array (free until it runs).
    std::vector<SortItem>& staged = scratch.spare;
    staged.clear();
    staged.reserve(static_cast<size_t>(n));
    std::vector<size_t> counts((static_cast<size_t>(n) >> kBlockShift) + 2, 0);
    bool inOrder = true;
    std::vector<std::pair<int64_t, std::string_view>> longOnes;
    forEachKey([&](int64_t index, const fw::Text& value) {
        inOrder = inOrder && index == static_cast<int64_t>(staged.size());
        ++counts.at((static_cast<size_t>(index) >> kBlockShift) + 1);
        // The common short value: at most eight ASCII bytes under a tag other than UTF-16,
        // whose key is its own bytes (Text::Utf8View gives such a value its bytes too),
        // told from its prefix without a further pass over them.
        if (const std::string& bytes = value.Bytes();
            bytes.size() <= 8 && value.GetEncoding() != fw::Encoding::UTF16) {
            const uint64_t prefix = KeyPrefix(bytes);
            if ((prefix & 0x8080808080808080u) == 0) {
                staged.push_back(SortItem::Of(bytes, index, prefix));
                return;
            }
        }
        std::string conversion;
        std::string_view key = value.Utf8View(conversion);
        if (key.data() != value.Bytes().data()) key = converted.emplace_back(std::move(conversion));
        staged.push_back(SortItem::Of(key, index, KeyPrefix(key)));
        if (key.size() > 8) longOnes.emplace_back(index, key);
    });
    if (staged.size() != static_cast<size_t>(n)) throw std::logic_error("SortKeys: a position was left out");
    if (inOrder)
        scratch.items.swap(staged);
    else
        PlaceByIndex(staged, counts, scratch.items);
    std::vector<std::string_view> longKeys;
    if (!longOnes.empty()) {
        longKeys.resize(static_cast<size_t>(n));
        for (const auto& [index, key] : longOnes)
            longKeys[static_cast<size_t>(index)] = key;
    }
    return longKeys;
}

// Source positions (from 1) for each final position, in scratch.order; false when nothing
// moves.
bool FastOrder(SortScratch& scratch, const std::vector<std::string_view>& longKeys) {
    scratch.orderBase = 1;
    ExchangeSortOrder(scratch, longKeys);
    return scratch.moved;
}

} // namespace

int GridStore::CompareValues(const fw::Text& a, const fw::Text& b) {
    std::string convertedA, convertedB;
    const int c = a.Utf8View(convertedA).compare(b.Utf8View(convertedB));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Either sort over positions 1..n: the exchanges when a host compares, when asked to, or
// when an external-data cell would make values stay behind; otherwise the fast order.
template <class KeyAt, class ForEachKey, class Exchange, class Rearrange>
void SortPositions(int64_t n, KeyAt keyAt, ForEachKey forEachKey, const GridStore::ValueComparison* custom,
                   bool exchangesOnly, SortScratch& scratch, Exchange exchange, Rearrange rearrange) {
    if (custom || exchangesOnly || n < 2) {
        ExchangeSort(n, keyAt, custom, exchange);
        return;
    }
    std::list<std::string> converted; // a converted key stays where it is while others are added
    if (FastOrder(scratch, SortKeys(n, forEachKey, scratch, converted)))
        rearrange(std::as_const(scratch.order));
}

void GridStore::SortBodyRows(int64_t column, const ValueComparison* custom) {
    SortPositions(
        fRowCount, [&](int64_t r) -> const fw::Text& { return fCellValue(column, r); },
        [&](auto take) {
            // In the order the cells are stored: a column sorted before reads in order.
            std::as_const(fCellValue)
                .ForEachInColumnStored(column, 1, fRowCount, fRowOfSlot,
                                       [&](int64_t row, const fw::Text& value) { take(row - 1, value); });
        },
        custom,
        fExchangeSortOnly || column < 0 || column > fColumnCount ||
            (fRowCount >= 2 && BodyRowsHoldExternalData()),
        fSortScratch, [&](int64_t a, int64_t b) { ExchangeRowsForSort(a, b); },
        [&](const std::vector<int64_t>& order) {
            PermuteBodyRows(order);
            BodyRowsRearranged(order);
        });
}

void GridStore::SortBodyColumns(int64_t row, const ValueComparison* custom) {
    SortPositions(
        fColumnCount, [&](int64_t c) -> const fw::Text& { return fCellValue(c, row); },
        [&](auto take) {
            // Across the columns in the order they are stored, not one column after the
            // other: a long row then reads through memory in order.
            std::as_const(fCellValue)
                .ForEachInRowStored(row, 1, fColumnCount, fColumnOfSlot,
                                    [&](int64_t column, const fw::Text& value) { take(column - 1, value); });
        },
        custom,
        fExchangeSortOnly || row < 0 || row > fRowCount ||
            (fColumnCount >= 2 && BodyColumnsHoldExternalData()),
        fSortScratch, [&](int64_t a, int64_t b) { ExchangeColumnsForSort(a, b); },
        [&](const std::vector<int64_t>& order) {
            PermuteBodyColumns(order);
            BodyColumnsRearranged(order);
        });
}

void GridStore::ExchangeRowsForSort(int64_t rowA, int64_t rowB) {
    ExchangeRowCells(rowA, rowB, 0, fColumnCount);
    fRowVisible.Swap(rowA, rowB);
}

void GridStore::ExchangeColumnsForSort(int64_t columnA, int64_t columnB) {
    ExchangeColumnCells(columnA, columnB, 0, fRowCount);
    fColumnVisible.Swap(columnA, columnB);
}

} // namespace grid
