#pragma once
// The cells of a per-cell table kept column by column, indexed (column, row), 0..columns by
// 0..rows (GridTable keeps a wide table in one of these with its two sides exchanged).
// Resizing keeps every cell whose column and row lie inside both the old and the new
// bounds; new cells take the element type's empty value.
//
// Most cells of a large grid hold what their column's default gave them, so a column is
// kept as a few runs of equal cells (each run from its first row to the next run's) and
// costs nothing per cell. A write that would need more than kMaxRuns runs stores the
// column cell by cell ("dense") from then on; giving a whole column one value again (Fill
// from row 0 or 1) turns it back into runs.
//
// Dense columns may be read through a row map shared by several tables (row r is stored
// at map[r]), so that rearranging whole rows rewrites one map instead of every cell; the
// columns likewise through a column map. Resize needs both maps materialized.
// Runs always follow the rows themselves: PrepareRowPermutation makes dense every column
// whose body rows are not all equal before the map moves. MaterializeRows stores the
// dense rows in map order again.
#include "framework/core/Text.h"
#include "grid/engine/GridArray.h"
#include "grid/engine/MapCycles.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace grid {

// Two cell values are the same when a reader could not tell them apart (texts: the same
// bytes in the same encoding).
template <class T> bool SameCellValue(const T& a, const T& b) {
    return a == b;
}
inline bool SameCellValue(const fw::Text& a, const fw::Text& b) {
    return a.GetEncoding() == b.GetEncoding() && a.Bytes() == b.Bytes();
}

template <class T> class ColumnTable {
    struct Column; // one column's record (below)

  public:
    // Equal cells from row `first` to the next run's first row.
    struct Run {
        int64_t first;
        T value;
    };
    // Appends the run to runs in row order, or lets the last run go on over its rows when it
    // holds the same value (no two neighbouring runs are equal).
    static void JoinRun(std::vector<Run>& runs, Run run) {
        if (runs.empty() || !SameCellValue(runs.back().value, run.value)) runs.push_back(std::move(run));
    }
    using value_type = T;
    using ConstRef = typename std::vector<T>::const_reference;
    static constexpr size_t kMaxRuns = 16;

    // What the table takes for each cell of a column stored cell by cell, in bits, and for
    // each such column, in bytes, besides its cells: its record, and on the heap its dense
    // block and the bookkeeping of the cells' own allocation.
    static constexpr int64_t CellBits() { return StoredBits<T>(); }
    static constexpr int64_t ColumnBytes() {
        return sizeof(Column) + HeapBytes(sizeof(Extra) + sizeof(std::vector<T>)) + kHeapHeaderBytes;
    }

    int64_t LastColumn() const { return static_cast<int64_t>(columns_.size()) - 1; }
    int64_t LastRow() const { return lastRow_; }
    bool Holds(int64_t c, int64_t r) const {
        return c >= 0 && c < static_cast<int64_t>(columns_.size()) && r >= 0 && r <= lastRow_;
    }

    // Columns 0..lastColumn by rows 0..lastRow, new cells taking the empty value; dense
    // columns must be in row order (the identity map).
    void Resize(int64_t lastColumn, int64_t lastRow) {
        PendingResize p = PrepareResize(
            lastColumn, lastRow, LastColumn(), lastRow_,
            [](int64_t, int64_t from) {
                return std::vector<Run>{Run{from, T()}};
            },
            [] {});
        CommitResize(p);
    }

    // A resize to columns 0..lastColumn by rows 0..lastRow in which the first keptRows + 1
    // cells of the first keptColumns + 1 columns stay and every other cell starts anew:
    // column c from row `from` on takes the runs fresh(c, from) (in row order, the first
    // starting at `from`). It is prepared so that carrying it out (CommitResize) cannot
    // fail: every record, block and cell it needs is made first, the table left as it was;
    // step() is called after each column. Dense columns must be in row order (the identity
    // map).
    struct PendingResize {
        struct Tail {
            size_t column, kept;  // a dense column cut to its first `kept` cells,
            std::vector<T> cells; // these after them
        };
        int64_t lastColumn = -1, lastRow = -1;
        std::vector<std::pair<size_t, Column>> records; // columns taking a new record
        std::vector<Tail> tails;
    };
    template <class Fresh, class Step>
    PendingResize PrepareResize(int64_t lastColumn, int64_t lastRow, int64_t keptColumns, int64_t keptRows,
                                Fresh fresh, Step step) {
        PendingResize p;
        p.lastColumn = std::max<int64_t>(lastColumn, -1);
        p.lastRow = lastRow < 0 || lastColumn < 0 ? -1 : lastRow;
        const size_t count = static_cast<size_t>(p.lastColumn + 1);
        if (count > columns_.capacity()) columns_.reserve(std::max(count, 2 * columns_.capacity()));
        if (p.lastRow < 0) return p; // no cells: every column is emptied by the commit
        keptColumns = std::min({keptColumns, p.lastColumn, LastColumn()});
        keptRows = std::min({keptRows, p.lastRow, lastRow_});
        for (size_t c = 0; c < count; ++c, step()) {
            const bool kept = static_cast<int64_t>(c) <= keptColumns;
            const int64_t from = kept ? keptRows + 1 : 0; // the first row that starts anew
            if (kept && from > p.lastRow && lastRow_ == p.lastRow) continue;
            const std::vector<Run> anew =
                from <= p.lastRow ? fresh(static_cast<int64_t>(c), from) : std::vector<Run>();
            if (kept && Dense(columns_[c])) {
                PrepareDenseTail(p, c, from, anew);
                continue;
            }
            std::vector<Run> runs = kept ? Runs(columns_[c]) : std::vector<Run>();
            while (!runs.empty() && runs.back().first >= from)
                runs.pop_back();
            for (const Run& run : anew)
                JoinRun(runs, run);
            p.records.emplace_back(c, RecordOf(std::move(runs), p.lastRow));
        }
        return p;
    }
    void CommitResize(PendingResize& p) noexcept {
        columns_.resize(static_cast<size_t>(p.lastColumn + 1)); // inside the room taken ahead
        if (p.lastRow < 0)
            for (Column& column : columns_)
                column = Column{};
        for (auto& [c, record] : p.records)
            columns_[c] = std::move(record);
        for (typename PendingResize::Tail& tail : p.tails) {
            std::vector<T>& cells = columns_[tail.column].extra->Cells();
            cells.resize(tail.kept);
            cells.insert(cells.end(), std::make_move_iterator(tail.cells.begin()),
                         std::make_move_iterator(tail.cells.end()));
        }
        lastRow_ = p.lastRow;
    }

    // Cell (c, r), which must lie inside the table (Check).
    ConstRef Get(int64_t c, int64_t r) const { return CellOf(At(c), r); }
    // The cell stored at column c, row r, whatever the maps hold (for materialized cells
    // whose maps are not reset yet).
    ConstRef GetStored(int64_t c, int64_t r) const {
        const Column& column = columns_[static_cast<size_t>(c)];
        if (Dense(column)) return column.extra->Cells()[static_cast<size_t>(r)];
        return CellOf(column, r);
    }
    // Cell (c, r), inside the table, takes the value.
    void Set(int64_t c, int64_t r, T value) {
        Column& column = At(c);
        if (Dense(column)) {
            column.extra->Cells()[Stored(r)] = std::move(value);
            return;
        }
        if (SameCellValue(T(Get(c, r)), value)) return;
        std::vector<Run> runs = Runs(column);
        if (runs.size() + 2 > kMaxRuns) {
            MakeDense(column);
            column.extra->Cells()[Stored(r)] = std::move(value);
            return;
        }
        StoreRuns(column, SplitRun(runs, r, std::move(value)));
    }
    // Rows firstRow..last of column c, inside the table, take the values of the runs (in
    // order, the first covering firstRow, the last running to the last row).
    void FillRuns(int64_t c, int64_t firstRow, std::span<const Run> runs) {
        if (firstRow < 0 || firstRow > lastRow_ || runs.empty() || runs[0].first > firstRow)
            throw std::logic_error("ColumnTable::FillRuns: runs that do not cover the rows");
        Column& column = At(c);
        size_t k0 = 0;
        while (k0 + 1 < runs.size() && runs[k0 + 1].first <= firstRow)
            ++k0;
        if (!Dense(column)) {
            std::vector<Run> out = Runs(column);
            while (!out.empty() && out.back().first >= firstRow)
                out.pop_back();
            for (size_t k = k0; k < runs.size() && out.size() <= kMaxRuns; ++k)
                JoinRun(out, Run{std::max(runs[k].first, firstRow), runs[k].value});
            if (out.size() <= kMaxRuns) {
                StoreRuns(column, std::move(out));
                return;
            }
            MakeDense(column);
        }
        std::vector<T>& cells = column.extra->Cells();
        for (size_t k = k0; k < runs.size(); ++k) {
            const int64_t end = k + 1 < runs.size() ? runs[k + 1].first - 1 : lastRow_;
            for (int64_t r = std::max(runs[k].first, firstRow); r <= end; ++r)
                cells[Stored(r)] = runs[k].value;
        }
    }
    // Column c, inside the table, takes the cells of its first rows in row order, and in
    // the rows after them the runs of `after` (the first starting right after the cells),
    // or the empty value without them: as runs when they make few enough, cell by cell
    // (through the row map) otherwise.
    void AssignColumn(int64_t c, std::vector<T> cells, std::span<const Run> after = {}) {
        const size_t rows = static_cast<size_t>(lastRow_ + 1);
        if (cells.size() > rows) throw std::logic_error("ColumnTable::AssignColumn: cells past the rows");
        Column& column = At(c);
        std::vector<Run> runs;
        for (size_t r = 0; r < cells.size() && runs.size() <= kMaxRuns; ++r)
            JoinRun(runs, Run{static_cast<int64_t>(r), T(cells[r])});
        if (cells.size() < rows && after.empty()) JoinRun(runs, Run{static_cast<int64_t>(cells.size()), T()});
        for (size_t k = 0; cells.size() < rows && k < after.size() && runs.size() <= kMaxRuns; ++k)
            JoinRun(runs, after[k]);
        if (runs.empty()) {
            StoreRuns(column, {Run{0, T()}});
        } else if (runs.size() <= kMaxRuns) {
            StoreRuns(column, std::move(runs));
        } else {
            std::vector<T> stored(rows);
            for (size_t r = 0; r < cells.size(); ++r)
                stored[Stored(static_cast<int64_t>(r))] = T(std::move(cells[r]));
            FillFromRuns(stored, static_cast<int64_t>(cells.size()), after, static_cast<int64_t>(rows) - 1);
            column.extra = NewDense(std::move(stored));
            column.first = T();
        }
    }

    // Rows firstRow..lastRow of column c take the value; rows outside the table are left
    // out (no bounds error).
    void Fill(int64_t c, int64_t firstRow, int64_t lastRow, const T& value) {
        firstRow = std::max<int64_t>(firstRow, 0);
        lastRow = std::min(lastRow, lastRow_);
        if (firstRow > lastRow) return;
        Column& column = At(c);
        if (lastRow < lastRow_) {
            // Rows past the range keep theirs (rows left behind by a deletion).
            for (int64_t r = firstRow; r <= lastRow; ++r)
                Set(c, r, T(value));
        } else if (firstRow == 0) {
            column.first = value;
            column.extra.reset();
        } else if (Dense(column) && firstRow > 1) {
            for (int64_t r = firstRow; r <= lastRow; ++r)
                column.extra->Cells()[Stored(r)] = value;
        } else {
            std::vector<Run> runs = Runs(column);
            while (runs.back().first >= firstRow)
                runs.pop_back(); // a dense column gives its row 0 alone
            JoinRun(runs, Run{firstRow, value});
            StoreRuns(column, std::move(runs));
        }
    }

    // True when some cell of columns firstColumn..lastColumn, rows firstRow..lastRow holds
    // the value (the part of that rectangle inside the table).
    bool Contains(int64_t firstColumn, int64_t lastColumn, int64_t firstRow, int64_t lastRow,
                  const T& value) const {
        firstRow = std::max<int64_t>(firstRow, 0);
        lastRow = std::min(lastRow, lastRow_);
        if (firstRow > lastRow) return false;
        // The body columns as a whole are read in stored order (the column map only
        // rearranges them), which keeps the walk sequential.
        const bool allBody = firstColumn <= 1 && lastColumn >= LastColumn();
        for (int64_t c = std::max<int64_t>(firstColumn, 0); c <= std::min(lastColumn, LastColumn()); ++c) {
            const Column& column = allBody ? columns_[static_cast<size_t>(c)] : At(c);
            if (Dense(column)) {
                for (int64_t r = firstRow; r <= lastRow; ++r)
                    if (SameCellValue(T(column.extra->Cells()[Stored(r)]), value)) return true;
                continue;
            }
            // Run k covers rows from its first row to the next run's; run 0 is the column's first.
            const size_t more = column.extra ? column.extra->runs : 0;
            for (size_t k = 0; k <= more; ++k) {
                const int64_t from = k == 0 ? 0 : column.extra->RunFirst()[k - 1];
                const int64_t to = k < more ? column.extra->RunFirst()[k] - 1 : lastRow_;
                const T& held = k == 0 ? column.first : column.extra->RunValues()[k - 1];
                if (from <= lastRow && to >= firstRow && SameCellValue(held, value)) return true;
            }
        }
        return false;
    }

    // Calls f(c, cell of row r) for the columns c of first..last, visiting them in the
    // order they are stored (slotColumn[s]: the column stored at s), so that a long row
    // reads its columns through memory in order, whatever the column map did to them.
    template <class F>
    void ForEachInRowStored(int64_t r, int64_t first, int64_t last, const std::vector<int64_t>& slotColumn,
                            F&& f) const {
        // Two steps ahead of the reads: a column's extra block (its first rows), then the
        // row's cell or its run's value, which the block brought tells where to find.
        constexpr size_t ahead = 8;
        const size_t slots = std::min(columns_.size(), slotColumn.size());
        for (size_t s = 0; s < slots; ++s) {
            if (s + 2 * ahead < slots) PrefetchExtra(columns_[s + 2 * ahead]);
            if (s + ahead < slots) PrefetchCell(columns_[s + ahead], r);
            const int64_t c = slotColumn[s];
            if (c >= first && c <= last) f(c, CellOf(columns_[s], r));
        }
    }
    // Calls f(r, cell of column c) for the rows r of first..last, in the order they are
    // stored (slotRow[s]: the row stored at s) when the column is stored cell by cell, so
    // that a sorted column reads through memory in order; in row order otherwise.
    template <class F>
    void ForEachInColumnStored(int64_t c, int64_t first, int64_t last, const std::vector<int64_t>& slotRow,
                               F&& f) const {
        const Column& column = At(c);
        if (!Dense(column)) {
            ForEachInColumn(c, first, last, [&, r = first](ConstRef cell) mutable { f(r++, cell); });
            return;
        }
        const std::vector<T>& cells = column.extra->Cells();
        const size_t slots = std::min(cells.size(), slotRow.size());
        for (size_t s = 0; s < slots; ++s) {
            const int64_t r = slotRow[s];
            if (r >= first && r <= last) f(r, cells[s]);
        }
    }
    // Calls f with each cell of column c in rows first..last, in order; every index must
    // lie inside the table. Through the maps a long dense column lies at random in memory,
    // so its cells a few steps ahead are requested early (a column of runs is one block).
    template <class F> void ForEachInColumn(int64_t c, int64_t first, int64_t last, F&& f) const {
        constexpr int64_t ahead = 16;
        const Column& column = At(c);
        const bool dense = Dense(column);
        for (int64_t r = first; r <= last; ++r) {
            if (dense && r + ahead <= last) PrefetchCell(column, r + ahead);
            f(Get(c, r));
        }
    }

    // Columns stored cell by cell (for measuring the store).
    int64_t DenseColumnCount() const {
        return std::count_if(columns_.begin(), columns_.end(), [](const Column& c) { return Dense(c); });
    }

    void UseRowMap(const std::vector<int64_t>* map) { rowMap_ = map; }
    // Before the row map rearranges the body rows: every column whose body rows differ
    // is stored cell by cell, through the map as it is now.
    void PrepareRowPermutation() {
        for (Column& column : columns_) {
            if (!column.extra || Dense(column)) continue;
            const std::span<const int64_t> rest = std::as_const(*column.extra).RunFirst();
            if (rest.size() > 1 || rest[0] != 1) MakeDense(column);
        }
    }
    // Rewrites every dense column so that row r holds what map[r] held, in place along the
    // walk of the map's cycles (MapCycleWalk): nothing is allocated, so nothing fails half
    // way.
    void MaterializeRows(const std::vector<int64_t>& cycleWalk) {
        for (Column& column : columns_)
            if (Dense(column)) PermuteAlongCycles(column.extra->Cells(), cycleWalk);
    }
    void UseColumnMap(const std::vector<int64_t>* map) { columnMap_ = map; }
    // Rewrites the columns so that column c holds what map[c] held, likewise in place along
    // the column map's walk.
    void MaterializeColumns(const std::vector<int64_t>& cycleWalk) {
        PermuteAlongCycles(columns_, cycleWalk);
    }

    void Check(int64_t c, int64_t r) const {
        if (c < 0 || c >= static_cast<int64_t>(columns_.size())) ThrowOutOfBounds(c, LastColumn() + 1);
        if (r < 0 || r > lastRow_) ThrowOutOfBounds(r, lastRow_ + 1);
    }

  private:
    // A column's cells beyond one run, in one allocation behind this eight-byte header:
    // when dense, the vector of one cell per stored row; otherwise the further runs' first
    // rows (ascending) and then their values (no two neighbours equal). Reading a row
    // across many columns then touches one place per column: the header with the first
    // rows, and a value a few lines further on in the same block.
    struct Extra {
        uint32_t runs = 0;
        bool dense = false;
        std::vector<T>& Cells() { return *std::launder(reinterpret_cast<std::vector<T>*>(this + 1)); }
        const std::vector<T>& Cells() const {
            return *std::launder(reinterpret_cast<const std::vector<T>*>(this + 1));
        }
        std::span<int64_t> RunFirst() { return {reinterpret_cast<int64_t*>(this + 1), runs}; }
        std::span<const int64_t> RunFirst() const {
            return {reinterpret_cast<const int64_t*>(this + 1), runs};
        }
        std::span<T> RunValues() {
            return {std::launder(reinterpret_cast<T*>(RunFirst().data() + runs)), runs};
        }
        std::span<const T> RunValues() const {
            return {std::launder(reinterpret_cast<const T*>(RunFirst().data() + runs)), runs};
        }
    };
    static_assert(alignof(T) <= alignof(int64_t) && sizeof(Extra) == sizeof(int64_t));
    struct ExtraDelete {
        void operator()(Extra* extra) const {
            if (extra->dense)
                std::destroy_at(&extra->Cells());
            else
                std::destroy(extra->RunValues().begin(), extra->RunValues().end());
            ::operator delete(static_cast<void*>(extra));
        }
    };
    using ExtraPtr = std::unique_ptr<Extra, ExtraDelete>;
    // A block for the further runs (after the one in the column's record), taking their
    // values.
    static ExtraPtr NewRuns(std::span<Run> further) {
        const size_t more = further.size();
        if (more > std::numeric_limits<uint32_t>::max())
            throw std::length_error("ColumnTable: too many runs");
        void* memory = ::operator new(sizeof(Extra) + more * (sizeof(int64_t) + sizeof(T)));
        // The values' place behind the first rows (RunValues once `runs` is set).
        T* values = reinterpret_cast<T*>(reinterpret_cast<int64_t*>(static_cast<Extra*>(memory) + 1) + more);
        size_t built = 0;
        try {
            for (; built < more; ++built)
                new (values + built) T(std::move(further[built].value));
        } catch (...) {
            std::destroy(values, values + built);
            ::operator delete(memory);
            throw;
        }
        ExtraPtr extra(new (memory) Extra{static_cast<uint32_t>(more), false});
        for (size_t k = 0; k < more; ++k)
            extra->RunFirst()[k] = further[k].first;
        return extra;
    }
    // A dense block taking the cells.
    static ExtraPtr NewDense(std::vector<T> cells) {
        void* memory = ::operator new(sizeof(Extra) + sizeof(std::vector<T>));
        new (static_cast<Extra*>(memory) + 1) std::vector<T>(std::move(cells));
        return ExtraPtr(new (memory) Extra{0, true});
    }
    // One run from row 0 costs no allocation: the common column of defaults.
    struct Column {
        T first{};
        ExtraPtr extra;
    };

    // What an allocation of n bytes takes on the heap: a header of its own, the whole
    // rounded up to sixteen bytes.
    static constexpr int64_t kHeapHeaderBytes = 8;
    static constexpr int64_t HeapBytes(size_t n) {
        return (static_cast<int64_t>(n) + kHeapHeaderBytes + 15) / 16 * 16;
    }

    static bool Dense(const Column& column) { return column.extra && column.extra->dense; }
    // Asks for a column's extra block: its header and the first rows behind it. The second
    // line's address is counted as a number: a short block ends before it.
    static void PrefetchExtra(const Column& column) {
        if (!column.extra) return;
        __builtin_prefetch(column.extra.get());
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(column.extra.get()) + 64));
    }
    // Asks for the memory that holds row r of the column, whose extra block is at hand
    // (PrefetchExtra asked for it): a dense column's cell, or the value of row r's run.
    void PrefetchCell(const Column& column, int64_t r) const {
        if (!column.extra) return;
        const Extra& extra = *column.extra;
        if (extra.dense) {
            if constexpr (!std::is_same_v<T, bool>) __builtin_prefetch(extra.Cells().data() + Stored(r));
            return;
        }
        const size_t k = RunOf(extra.RunFirst(), r);
        if (k > 0) __builtin_prefetch(extra.RunValues().data() + (k - 1));
    }
    // The run holding row r: 0 for the column's first, k for runFirst[k - 1] onwards.
    static size_t RunOf(std::span<const int64_t> runFirst, int64_t r) {
        return static_cast<size_t>(std::upper_bound(runFirst.begin(), runFirst.end(), r) - runFirst.begin());
    }
    Column& At(int64_t c) { return columns_[StoredColumn(c)]; }
    const Column& At(int64_t c) const { return columns_[StoredColumn(c)]; }
    size_t StoredColumn(int64_t c) const {
        return static_cast<size_t>(columnMap_ ? (*columnMap_)[static_cast<size_t>(c)] : c);
    }
    size_t Stored(int64_t r) const {
        return static_cast<size_t>(rowMap_ ? (*rowMap_)[static_cast<size_t>(r)] : r);
    }
    // A runs column's runs, from row 0; a dense column gives its row 0 as one run.
    std::vector<Run> Runs(const Column& column) const {
        if (Dense(column)) return {Run{0, T(column.extra->Cells()[Stored(0)])}};
        std::vector<Run> runs{Run{0, column.first}};
        if (column.extra) {
            const Extra& extra = *column.extra;
            for (size_t k = 0; k < extra.runs; ++k)
                runs.push_back(Run{extra.RunFirst()[k], T(extra.RunValues()[k])});
        }
        return runs;
    }
    const Run LastRun(const Column& column) const {
        const Extra* extra = column.extra.get();
        return extra ? Run{extra->RunFirst().back(), T(extra->RunValues().back())} : Run{0, column.first};
    }
    static void StoreRuns(Column& column, std::vector<Run> runs) {
        ExtraPtr extra = runs.size() > 1 ? NewRuns(std::span<Run>(runs).subspan(1)) : nullptr;
        column.first = std::move(runs[0].value);
        column.extra = std::move(extra);
    }
    int64_t RunEnd(const std::vector<Run>& runs, size_t k) const {
        return k + 1 < runs.size() ? runs[k + 1].first - 1 : lastRow_;
    }
    ConstRef CellOf(const Column& column, int64_t r) const {
        if (!column.extra) return column.first;
        if (column.extra->dense) return column.extra->Cells()[Stored(r)];
        const Extra& extra = *column.extra;
        const size_t k = RunOf(extra.RunFirst(), r);
        if (k == 0) return column.first;
        return extra.RunValues()[k - 1];
    }
    // Row r takes the value: its run splits around it, and equal neighbours join.
    std::vector<Run> SplitRun(std::vector<Run>& runs, int64_t r, T value) const {
        const size_t k = static_cast<size_t>(
            std::upper_bound(runs.begin(), runs.end(), r,
                             [](int64_t row, const Run& run) { return row < run.first; }) -
            runs.begin() - 1);
        std::vector<Run> out(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(k));
        const Run old = runs[k];
        const int64_t end = RunEnd(runs, k);
        if (r > old.first) JoinRun(out, Run{old.first, old.value});
        JoinRun(out, Run{r, std::move(value)});
        if (r < end) JoinRun(out, Run{r + 1, old.value});
        for (size_t i = k + 1; i < runs.size(); ++i)
            JoinRun(out, std::move(runs[i]));
        return out;
    }
    // Calls f(r, value) for the rows from..last, each with the value of the run holding it.
    template <class F>
    static void ForRowsOfRuns(std::span<const Run> runs, int64_t from, int64_t last, F&& f) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const int64_t end = k + 1 < runs.size() ? runs[k + 1].first - 1 : last;
            for (int64_t r = std::max(runs[k].first, from); r <= end; ++r)
                f(r, runs[k].value);
        }
    }
    // Cells from..last of a column's cells (indexed by stored row) take the runs' values.
    void FillFromRuns(std::vector<T>& cells, int64_t from, std::span<const Run> runs, int64_t last) const {
        ForRowsOfRuns(runs, from, last, [&](int64_t r, const T& value) { cells[Stored(r)] = value; });
    }
    // A record holding the runs (rows 0..lastRow), cell by cell when they are too many.
    static Column RecordOf(std::vector<Run> runs, int64_t lastRow) {
        Column column;
        if (runs.size() <= kMaxRuns) {
            StoreRuns(column, std::move(runs));
            return column;
        }
        std::vector<T> cells(static_cast<size_t>(lastRow + 1));
        ForRowsOfRuns(runs, 0, lastRow,
                      [&](int64_t r, const T& value) { cells[static_cast<size_t>(r)] = value; });
        column.extra = NewDense(std::move(cells));
        return column;
    }
    // A dense column's cells from row `from` on, made ahead, and the room for them.
    void PrepareDenseTail(PendingResize& p, size_t c, int64_t from, const std::vector<Run>& anew) {
        std::vector<T> tail(static_cast<size_t>(std::max<int64_t>(p.lastRow - from + 1, 0)));
        ForRowsOfRuns(anew, from, p.lastRow,
                      [&](int64_t r, const T& value) { tail[static_cast<size_t>(r - from)] = value; });
        std::vector<T>& cells = columns_[c].extra->Cells();
        const size_t size = static_cast<size_t>(p.lastRow + 1);
        if (size > cells.capacity()) cells.reserve(std::max(size, 2 * cells.capacity()));
        p.tails.push_back({c, static_cast<size_t>(from), std::move(tail)});
    }
    void MakeDense(Column& column) {
        const std::vector<Run> runs = Runs(column);
        std::vector<T> cells(static_cast<size_t>(lastRow_ + 1));
        for (size_t k = 0; k < runs.size(); ++k)
            for (int64_t r = runs[k].first; r <= RunEnd(runs, k); ++r)
                cells[Stored(r)] = runs[k].value;
        column.extra = NewDense(std::move(cells));
        column.first = T();
    }

    std::vector<Column> columns_;
    int64_t lastRow_ = -1;
    const std::vector<int64_t>* rowMap_ = nullptr;
    const std::vector<int64_t>* columnMap_ = nullptr;
};

} // namespace grid
