// The cell store's sizing, defaults, exchanges, counts, searches and whole-row moves.
#include "grid/engine/GridStore.h"

#include "framework/core/Thread.h"
#include "grid/engine/MapCycles.h"
#include "grid/engine/PreparedChanges.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace grid {

namespace {

// A new column's drawing style when none is given.
const NewColumnStyle& PlainStyle() {
    static const NewColumnStyle plain;
    return plain;
}

// Calls f(cell table, default line, a new column's default) for the 17 properties, in the
// order in which the column defaults are applied. A new column's default Value is the empty
// text, as a column that never had one.
template <class S, class F> void ForEachProperty(S& s, F&& f, const NewColumnStyle& style = PlainStyle()) {
    static const fw::Text none;
    static const PictureRef noPicture;
    f(s.fCellBackgroundColor, s.fDefaultColumnBackgroundColor, style.fillColor);
    f(s.fCellChoices, s.fDefaultColumnChoices, none);
    f(s.fCellPicture, s.fDefaultColumnPicture, noPicture);
    f(s.fCellTextBold, s.fDefaultColumnTextBold, false);
    f(s.fCellTextColor, s.fDefaultColumnTextColor, style.penColor);
    f(s.fCellTextFont, s.fDefaultColumnTextFont, style.textFont);
    f(s.fCellTextItalic, s.fDefaultColumnTextItalic, false);
    f(s.fCellTextUnderline, s.fDefaultColumnTextUnderline, false);
    f(s.fCellTextMultiLine, s.fDefaultColumnTextMultiLine, false);
    f(s.fCellTextSize, s.fDefaultColumnTextSize, style.textSize);
    f(s.fCellTextJustify, s.fDefaultColumnTextJustify, int64_t{1});
    f(s.fCellType, s.fDefaultColumnType, int64_t{CellType::PlainText});
    f(s.fCellValue, s.fDefaultColumnValue, none);
    f(s.fCellEnabled, s.fDefaultColumnEnabled, true);
    f(s.fCellLimitText, s.fDefaultColumnLimitText, int64_t{0});
    f(s.fCellCustom, s.fDefaultColumnCustom, none);
    f(s.fCellExternalData, s.fDefaultColumnExternalData, false);
}

// Calls f(line, what a new line holds) for every per-column line (the 17 column defaults,
// then the width and flags) or every per-row line: whatever comes into being as a new
// column or row, rows and columns alike, is given all of it here.
template <class S, class F> void ForEachLine(S& s, bool columns, const NewColumnStyle& style, F&& f) {
    if (!columns) {
        f(s.fRowHeight, s.fStandardRowHeight);
        f(s.fRowHeightSizeable, false);
        f(s.fRowGridLine, s.fDefaultGridLine);
        f(s.fRowVisible, VisibleLine::NewIndex{true, s.fStandardRowHeight != 0});
        return;
    }
    ForEachProperty(
        s, [&](auto&, auto& line, const auto& fresh) { f(line, fresh); }, style);
    f(s.fColumnWidth, s.fStandardColumnWidth);
    f(s.fColumnWidthSizeable, false);
    f(s.fColumnGridLine, s.fDefaultGridLine);
    f(s.fColumnVisible, VisibleLine::NewIndex{true, s.fStandardColumnWidth != 0});
    f(s.fColumnShowSelection, true);
}

// The 16 properties that always move with their cell (the value has its own rule).
template <class S, class F> void ForEachMovingProperty(S& s, F&& f) {
    f(s.fCellType);
    f(s.fCellBackgroundColor);
    f(s.fCellTextColor);
    f(s.fCellTextFont);
    f(s.fCellTextSize);
    f(s.fCellTextBold);
    f(s.fCellTextItalic);
    f(s.fCellTextUnderline);
    f(s.fCellTextMultiLine);
    f(s.fCellTextJustify);
    f(s.fCellChoices);
    f(s.fCellPicture);
    f(s.fCellEnabled);
    f(s.fCellLimitText);
    f(s.fCellExternalData);
    f(s.fCellCustom);
}

template <class T> void SwapElements(GridTable<T>& t, int64_t ca, int64_t ra, int64_t cb, int64_t rb) {
    T a = t(ca, ra).Get();
    t(ca, ra) = T(t(cb, rb).Get());
    t(cb, rb) = a;
}

} // namespace

GridStore::GridStore() {
    ForEachProperty(*this, [&](auto& table, auto&, const auto&) {
        table.UseRowMap(&fRowMap);
        table.UseColumnMap(&fColumnMap);
    });
}

void GridStore::MaterializeMaps() {
    // The maps' cycles are found before any table changes; the tables then rearrange their
    // cells in place, which cannot fail, and the maps become the identity at once, so that a
    // resize failing after this reads no table through a map its cells no longer follow.
    const std::vector<int64_t> rowWalk = fRowMapMoved ? MapCycleWalk(fRowMap) : std::vector<int64_t>();
    const std::vector<int64_t> columnWalk =
        fColumnMapMoved ? MapCycleWalk(fColumnMap) : std::vector<int64_t>();
    if (fRowMapMoved)
        ForEachProperty(*this, [&](auto& table, auto&, const auto&) { table.MaterializeRows(rowWalk); });
    if (fColumnMapMoved)
        ForEachProperty(*this,
                        [&](auto& table, auto&, const auto&) { table.MaterializeColumns(columnWalk); });
    for (auto [map, slotLine] : {std::pair{&fRowMap, &fRowOfSlot}, std::pair{&fColumnMap, &fColumnOfSlot}}) {
        std::iota(map->begin(), map->end(), 0);
        std::iota(slotLine->begin(), slotLine->end(), 0);
    }
    fRowMapMoved = fColumnMapMoved = false;
}

bool GridStore::ResizeStore(int64_t columns, int64_t rows, const NewColumnStyle& style) {
    CheckCounts(columns, rows);
    const int64_t oldC = fColumnCount, oldR = fRowCount;
    if (columns == oldC && rows == oldR) return false;
    // The sorts' working memory goes first, leaving its room to the resize; the cells are
    // stored in their order again (which changes nothing that can be read).
    fSortScratch = {};
    std::vector<int64_t>().swap(fSpareMap);
    MaterializeMaps();
    // Everything the resize needs is made first: running out of memory on the way leaves
    // the store as it was, counts and cells, and the same resize can be asked again.
    PreparedChanges changes;
    if (columns != oldC) PrepareNewLines(changes, true, columns, style);
    if (rows != oldR) PrepareNewLines(changes, false, rows, style);
    ForEachProperty(
        *this,
        [&](auto& table, auto& line, const auto& fresh) {
            using T = typename std::remove_reference_t<decltype(table)>::value_type;
            changes.AddResize(
                table, table.PrepareResize(
                           columns, rows, oldC, oldR,
                           [&](int64_t c) { return c > oldC || !line.Holds(c) ? T(fresh) : T(line(c)); },
                           [] { fw::YieldToNextThread(); }));
        },
        style);
    for (auto [map, count] : {std::pair{&fRowMap, rows}, std::pair{&fColumnMap, columns},
                              std::pair{&fRowOfSlot, rows}, std::pair{&fColumnOfSlot, columns}}) {
        const size_t size = static_cast<size_t>(count + 1);
        if (size > map->capacity()) map->reserve(std::max(size, 2 * map->capacity()));
        changes.Add([line = map, size]() noexcept {
            line->resize(size);
            std::iota(line->begin(), line->end(), 0);
        });
    }
    changes.Add([&]() noexcept {
        fColumnCount = columns;
        fRowCount = rows;
    });
    changes.CarryOut();
    return true;
}

// Every line of the axis from the old count on, to the new count, takes what a new line
// holds; the lines past the new count go.
void GridStore::PrepareNewLines(PreparedChanges& changes, bool columns, int64_t count,
                                const NewColumnStyle& style) {
    const int64_t first = (columns ? fColumnCount : fRowCount) + 1;
    ForEachLine(*this, columns, style, [&](auto& line, const auto& fresh) {
        changes.AddResize(line, line.PrepareResize(count, first, fresh));
    });
}

void GridStore::CheckCounts(int64_t columns, int64_t rows) const {
    if (columns < 0) ThrowOutOfBounds(columns, 0);
    if (rows < 0) ThrowOutOfBounds(rows, 0);
    const StoreCosts costs = Costs();
    if (!costs.Fits(columns, rows)) ThrowOutOfBounds(rows, costs.LargestRowCount(columns) + 1);
}

StoreCosts GridStore::Costs() const {
    StoreCosts costs;
    ForEachProperty(*this, [&](auto& table, auto& line, const auto&) {
        using Table = std::remove_cvref_t<decltype(table)>;
        costs.cellBits += Table::CellBits();
        costs.columnBits += 8 * Table::ColumnBytes() + std::remove_cvref_t<decltype(line)>::kElementBits;
    });
    // The per-row and per-column lines, the visible flags and the row and column maps.
    constexpr int64_t mapBits = StoredBits<int64_t>();
    costs.rowBits = fRowHeight.kElementBits + fRowHeightSizeable.kElementBits + fRowGridLine.kElementBits +
                    VisibleLine::kIndexBits + mapBits;
    costs.columnBits += fColumnWidth.kElementBits + fColumnWidthSizeable.kElementBits +
                        fColumnGridLine.kElementBits + fColumnShowSelection.kElementBits +
                        VisibleLine::kIndexBits + mapBits;
    return costs;
}

void GridStore::ApplyColumnDefaults(int64_t column, int64_t row) {
    const int64_t col0 = std::max<int64_t>(0, std::min(column, fColumnCount + 1));
    const int64_t row0 = std::max<int64_t>(0, std::min(row, fRowCount + 1));
    // Every cell whose row is at least row0 or whose column is at least col0 takes its
    // column's 17 defaults. A tall table's column takes one value from a row on, which it
    // keeps once (no work per cell); a wide table rewrites each of its rows once. The work
    // yields per column or row.
    ForEachProperty(*this, [&](auto& table, auto& line, const auto&) {
        using T = typename std::remove_reference_t<decltype(table)>::value_type;
        table.FillColumnsFrom(
            col0, row0, [&](int64_t c) { return T(line(c)); }, [] { fw::YieldToNextThread(); });
    });
}

void GridStore::CopyCellProperties(int64_t ca, int64_t ra, int64_t cb, int64_t rb) {
    // Both cells are checked before the first property is copied.
    (void)fCellBackgroundColor(ca, ra);
    (void)fCellBackgroundColor(cb, rb);
    auto copy = [&](auto& table) { table(cb, rb) = table(ca, ra); };
    copy(fCellBackgroundColor);
    copy(fCellChoices);
    copy(fCellEnabled);
    copy(fCellPicture);
    copy(fCellTextBold);
    copy(fCellTextColor);
    copy(fCellTextFont);
    copy(fCellTextItalic);
    copy(fCellTextJustify);
    copy(fCellTextMultiLine);
    copy(fCellTextSize);
    copy(fCellTextUnderline);
    copy(fCellType);
    copy(fCellLimitText);
    copy(fCellCustom);
}

void GridStore::ExchangeCells(int64_t ca, int64_t ra, int64_t cb, int64_t rb) {
    const bool externalA = fCellExternalData(ca, ra);
    const bool externalB = fCellExternalData(cb, rb);
    fw::Text valueA = fCellValue(ca, ra), valueB = fCellValue(cb, rb);
    ForEachMovingProperty(*this, [&](auto& table) { SwapElements(table, ca, ra, cb, rb); });
    // An external-data cell's stored value never moves; the place it moves to keeps its own.
    if (!externalB) fCellValue(ca, ra) = std::move(valueB);
    if (!externalA) fCellValue(cb, rb) = std::move(valueA);
}

void GridStore::ExchangeRowCells(int64_t rowA, int64_t rowB, int64_t firstColumn, int64_t lastColumn) {
    for (int64_t c = firstColumn; c <= lastColumn; ++c) {
        ExchangeCells(c, rowA, c, rowB);
        fw::YieldToNextThread();
    }
}

void GridStore::ExchangeColumnCells(int64_t columnA, int64_t columnB, int64_t firstRow, int64_t lastRow) {
    for (int64_t r = firstRow; r <= lastRow; ++r) {
        ExchangeCells(columnA, r, columnB, r);
        fw::YieldToNextThread();
    }
}

int64_t GridStore::VisibleColumnCount() const {
    return fColumnVisible.CountVisible(fColumnCount);
}

int64_t GridStore::VisibleRowCount() const {
    return fRowVisible.CountVisible(fRowCount);
}

int64_t GridStore::RowWithValue(int64_t column, const fw::Text& value, int64_t startRow) const {
    const int64_t s = std::max<int64_t>(startRow, 0);
    if (column < 0 || column > fColumnCount) return 0;
    for (int64_t r = s; r <= fRowCount; ++r) {
        if (fCellValue(column, r).Bytes() == value.Bytes()) return r;
        fw::YieldToNextThread();
    }
    return 0;
}

int64_t GridStore::ColumnWithValue(int64_t row, const fw::Text& value, int64_t startColumn) const {
    const int64_t s = std::max<int64_t>(startColumn, 0);
    if (row < 0 || row > fRowCount) return 0;
    for (int64_t c = s; c <= fColumnCount; ++c) {
        if (fCellValue(c, row).Bytes() == value.Bytes()) return c;
        fw::YieldToNextThread();
    }
    return 0;
}

bool GridStore::BodyRowsHoldExternalData() const {
    return fCellExternalData.Contains(0, fColumnCount, 1, fRowCount, true);
}

bool GridStore::BodyColumnsHoldExternalData() const {
    return fCellExternalData.Contains(1, fColumnCount, 0, fRowCount, true);
}

namespace {

// Lines a random gather or scatter asks for ahead of its reads and writes.
constexpr size_t kAhead = 16;

// Writes into spare the map in which body line k (from 1) takes what line order[k - 1] was
// stored at, the lines past the order keeping theirs; the map itself is left as it is.
void WritePermutedMap(const std::vector<int64_t>& map, const std::vector<int64_t>& order,
                      std::vector<int64_t>& spare) {
    spare.resize(map.size());
    if (map.empty() && order.empty()) return;
    if (order.size() >= map.size()) throw std::logic_error("WritePermutedMap: an order past the lines");
    spare[0] = map[0];
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) __builtin_prefetch(map.data() + order[k + kAhead]);
        spare[k + 1] = map.at(static_cast<size_t>(order[k]));
    }
    std::copy(map.begin() + static_cast<std::ptrdiff_t>(order.size() + 1), map.end(),
              spare.begin() + static_cast<std::ptrdiff_t>(order.size() + 1));
}

// slotLine[map[k]] = k for the body lines k (the map's inverse), its writes asked for ahead.
void WriteInverse(const std::vector<int64_t>& map, std::vector<int64_t>& slotLine) {
    for (size_t k = 1; k < map.size(); ++k) {
        if (k + kAhead < map.size()) __builtin_prefetch(slotLine.data() + map[k + kAhead], 1);
        slotLine.at(static_cast<size_t>(map[k])) = static_cast<int64_t>(k);
    }
}

} // namespace

// Everything that may fail (the new map, the moved visible flags) is done before the map
// changes, so that a failed allocation leaves the lines where they were.
void GridStore::PermuteBodyRows(const std::vector<int64_t>& order) {
    // Whole rows move by rewriting the row map; the cells stay where they are stored.
    ForEachProperty(*this, [&](auto& table, auto&, const auto&) { table.PrepareRowPermutation(); });
    WritePermutedMap(fRowMap, order, fSpareMap);
    fRowVisible.Permute(order);
    fRowMap.swap(fSpareMap);
    WriteInverse(fRowMap, fRowOfSlot);
    fRowMapMoved = true;
}

void GridStore::PermuteBodyColumns(const std::vector<int64_t>& order) {
    // Whole columns move by rewriting the column map (a wide table's rows are readied for it).
    ForEachProperty(*this, [&](auto& table, auto&, const auto&) { table.PrepareColumnPermutation(); });
    WritePermutedMap(fColumnMap, order, fSpareMap);
    fColumnVisible.Permute(order);
    fColumnMap.swap(fSpareMap);
    WriteInverse(fColumnMap, fColumnOfSlot);
    fColumnMapMoved = true;
}

} // namespace grid
