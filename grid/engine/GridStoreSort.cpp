// The store's two sorts: the exchange sort, and its O(n log n) equivalent for the
// built-in comparison.
#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/GridStore.h"

#include "framework/core/Thread.h"

#include <algorithm>
#include <numeric>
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
// of a UTF-8 text as MacRoman, as it reads a raw-byte text). True when the value's own bytes
// are those (valid UTF-8, or ASCII under a one-byte tag), so that they need no conversion.
bool SortsByOwnBytes(const fw::Text& value) {
    const std::string& bytes = value.Bytes();
    const fw::Encoding tag = value.GetEncoding();
    if (tag != fw::Encoding::UTF16 &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return true;
    return tag == fw::Encoding::UTF8 && value.IsValid();
}

// The value's sort key: its own bytes, or its conversion kept in `converted`.
std::string_view SortKey(const fw::Text& value, std::string& converted) {
    if (SortsByOwnBytes(value)) return value.Bytes();
    converted = value.ToUTF8();
    return converted;
}

// Sort keys of positions 1..n, in the order forEachKey gives them, with their prefixes
// taken at once; converted keys are kept in `converted`.
struct Keys {
    std::vector<std::string_view> keys;
    std::vector<uint64_t> prefixes;
};
template <class ForEachKey>
Keys SortKeys(int64_t n, ForEachKey forEachKey, std::vector<std::string>& converted) {
    Keys k;
    k.keys.reserve(static_cast<size_t>(n));
    k.prefixes.reserve(static_cast<size_t>(n));
    // Reserved whole, so that no converted key moves while later ones are added.
    converted.reserve(static_cast<size_t>(n));
    forEachKey([&](const fw::Text& value) {
        if (SortsByOwnBytes(value))
            k.keys.push_back(value.Bytes());
        else
            k.keys.push_back(converted.emplace_back(value.ToUTF8()));
        k.prefixes.push_back(KeyPrefix(k.keys.back()));
    });
    return k;
}

// Source positions (from 1) for each final position, or empty when nothing moves.
std::vector<int64_t> FastOrder(const Keys& keys) {
    std::vector<int64_t> order = ExchangeSortOrder(keys.keys, keys.prefixes);
    bool moved = false;
    for (size_t k = 0; k < order.size(); ++k) {
        moved = moved || order[k] != static_cast<int64_t>(k);
        ++order[k];
    }
    return moved ? order : std::vector<int64_t>{};
}

} // namespace

int GridStore::CompareValues(const fw::Text& a, const fw::Text& b) {
    std::string convertedA, convertedB;
    const int c = SortKey(a, convertedA).compare(SortKey(b, convertedB));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Either sort over positions 1..n: the exchanges when a host compares, when asked to, or
// when an external-data cell would make values stay behind; otherwise the fast order.
template <class KeyAt, class ForEachKey, class Exchange, class Rearrange>
void SortPositions(int64_t n, KeyAt keyAt, ForEachKey forEachKey, const GridStore::ValueComparison* custom,
                   bool exchangesOnly, Exchange exchange, Rearrange rearrange) {
    if (custom || exchangesOnly || n < 2) {
        ExchangeSort(n, keyAt, custom, exchange);
        return;
    }
    std::vector<std::string> converted;
    std::vector<int64_t> order = FastOrder(SortKeys(n, forEachKey, converted));
    if (!order.empty()) rearrange(order);
}

void GridStore::SortBodyRows(int64_t column, const ValueComparison* custom) {
    SortPositions(
        fRowCount, [&](int64_t r) -> const fw::Text& { return fCellValue(column, r); },
        [&](auto take) { std::as_const(fCellValue).ForEachInColumn(column, 1, fRowCount, take); }, custom,
        fExchangeSortOnly || column < 0 || column > fColumnCount ||
            (fRowCount >= 2 && BodyRowsHoldExternalData()),
        [&](int64_t a, int64_t b) { ExchangeRowsForSort(a, b); },
        [&](const std::vector<int64_t>& order) {
            PermuteBodyRows(order);
            BodyRowsRearranged(order);
        });
}

void GridStore::SortBodyColumns(int64_t row, const ValueComparison* custom) {
    SortPositions(
        fColumnCount, [&](int64_t c) -> const fw::Text& { return fCellValue(c, row); },
        [&](auto take) { std::as_const(fCellValue).ForEachInRow(row, 1, fColumnCount, take); }, custom,
        fExchangeSortOnly || row < 0 || row > fRowCount ||
            (fColumnCount >= 2 && BodyColumnsHoldExternalData()),
        [&](int64_t a, int64_t b) { ExchangeColumnsForSort(a, b); },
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
