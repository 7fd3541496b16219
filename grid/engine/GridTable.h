#pragma once
// A per-cell array of the grid, indexed (column, row), 0..columns by 0..rows. Resizing
// keeps every cell whose column and row lie inside both the old and the new bounds; new
// cells take the element type's empty value.
//
// The cells are kept line by line in a ColumnTable (runs of equal cells, or cell by cell),
// and the lines run along the table's long side: a tall table keeps its columns, a wide one
// (at least kAcrossFrom columns, four times its rows or more) keeps its rows, so that one
// of its rows read across a million columns is one line read in order instead of a step
// into a million separate columns. A table turns when a resize makes it wide, and turns
// back when it has more rows than columns again (or far fewer columns), copying its cells
// once; in between it keeps its way, so that a table resized back and forth near the
// boundary does not copy itself each time.
//
// The rows and columns may be read through maps shared by several tables (row r stored at
// rowMap[r], column c at columnMap[c]), so that rearranging whole lines rewrites a map
// instead of every cell. Before the row map moves, PrepareRowPermutation (the column map:
// PrepareColumnPermutation) readies the cells for it; MaterializeRows and MaterializeColumns
// store the cells in map order again. Resize needs both maps materialized.
//
// Reading through a non-const table gives a Cell, which reads as the element and writes
// through the table.
#include "grid/engine/ColumnTable.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace grid {

template <class T, int64_t kAcrossFrom = 64> class GridTable {
    using Lines = ColumnTable<T>;
    using Run = typename Lines::Run;

  public:
    using value_type = T;
    using ConstRef = typename Lines::ConstRef;
    static constexpr size_t kMaxRuns = Lines::kMaxRuns;

    class Cell {
      public:
        Cell(GridTable& table, int64_t c, int64_t r) : table_(table), c_(c), r_(r) {}
        Cell(const Cell&) = default;
        ConstRef Get() const { return table_.Get(c_, r_); }
        operator ConstRef() const { return Get(); }
        // Takes anything the element takes.
        template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Cell>) && std::is_assignable_v<T&, U&&> Cell&
                                                                   operator=(U&& v) {
            T value;
            value = std::forward<U>(v);
            table_.Set(c_, r_, std::move(value));
            return *this;
        }
        Cell& operator=(const Cell& other) { return *this = T(other.Get()); }
        template <class U>
        requires(!std::is_same_v<U, Cell>) friend bool operator==(const Cell& a, const U& b) {
            return a.Get() == b;
        }
        // The text accessors of a text cell.
        const std::string& Bytes() const requires requires(const T& t) { t.Bytes(); }
        { return Get().Bytes(); }
        bool IsEmpty() const requires requires(const T& t) { t.IsEmpty(); }
        { return Get().IsEmpty(); }
        // A pooled text reads as the text itself.
        operator const fw::Text&() const requires requires(const T& t) { t.Text(); }
        { return Get().Text(); }

      private:
        GridTable& table_;
        int64_t c_, r_;
    };

    // What the table takes for each cell of a line stored cell by cell, in bits, and for
    // each such line, in bytes, besides its cells. A table keeps at most as many lines as
    // it has columns, so these per column bound it either way.
    static constexpr int64_t CellBits() { return Lines::CellBits(); }
    static constexpr int64_t ColumnBytes() { return Lines::ColumnBytes(); }

    int64_t LastColumn() const { return across_ ? lines_.LastRow() : lines_.LastColumn(); }
    int64_t LastRow() const { return across_ ? lines_.LastColumn() : lines_.LastRow(); }
    bool Holds(int64_t c, int64_t r) const { return c >= 0 && c <= LastColumn() && r >= 0 && r <= LastRow(); }
    // True while the table keeps its rows as its lines.
    bool KeptByRow() const { return across_; }

    // Columns 0..lastColumn by rows 0..lastRow, new cells taking the empty value; both
    // maps must be materialized.
    void Resize(int64_t lastColumn, int64_t lastRow) {
        PendingResize p = PrepareResize(
            lastColumn, lastRow, LastColumn(), LastRow(), [](int64_t) { return T(); }, [] {});
        CommitResize(p);
    }

    // A resize to columns 0..lastColumn by rows 0..lastRow in which the cells of columns
    // 0..keptColumns in rows 0..keptRows stay and every other cell takes its column's
    // value valueOf(c), prepared so that carrying it out (CommitResize) cannot fail: the
    // new lines, or the whole table turned the other way, are made first, the table left
    // as it was; step() is called after each line. Both maps must be materialized.
    struct PendingResize {
        bool turns = false;
        Lines turned;                        // the table kept the other way, when it turns
        typename Lines::PendingResize lines; // otherwise
    };
    template <class ValueOf, class Step>
    PendingResize PrepareResize(int64_t lastColumn, int64_t lastRow, int64_t keptColumns, int64_t keptRows,
                                ValueOf valueOf, Step step) {
        const bool across = across_ ? !TurnsBack(lastColumn, lastRow) : TurnsAcross(lastColumn, lastRow);
        // A new part of a line: of a column, its column's value; of a row, the columns'
        // values as runs along it.
        const std::vector<Run> alongRow =
            across ? ColumnValuesAsRuns(valueOf, lastColumn) : std::vector<Run>();
        auto fresh = [&](int64_t line, int64_t from) {
            return across ? RunsFrom(alongRow, from) : std::vector<Run>{Run{from, T(valueOf(line))}};
        };
        PendingResize p;
        if (across != across_) {
            p.turns = true;
            p.turned = Turned(across, lastColumn, lastRow, keptColumns, keptRows, fresh, step);
        } else if (across) {
            p.lines = lines_.PrepareResize(lastRow, lastColumn, keptRows, keptColumns, fresh, step);
        } else {
            p.lines = lines_.PrepareResize(lastColumn, lastRow, keptColumns, keptRows, fresh, step);
        }
        return p;
    }
    void CommitResize(PendingResize& p) noexcept {
        if (!p.turns) {
            lines_.CommitResize(p.lines);
            return;
        }
        lines_ = std::move(p.turned);
        across_ = !across_;
        PointMaps();
    }

    ConstRef operator()(int64_t c, int64_t r) const {
        Check(c, r);
        return Get(c, r);
    }
    Cell operator()(int64_t c, int64_t r) {
        Check(c, r);
        return Cell(*this, c, r);
    }

    // Rows firstRow..lastRow of column c take the value; rows outside the table are left
    // out (no bounds error).
    void Fill(int64_t c, int64_t firstRow, int64_t lastRow, const T& value) {
        if (!across_) {
            lines_.Fill(c, firstRow, lastRow, value);
            return;
        }
        firstRow = std::max<int64_t>(firstRow, 0);
        lastRow = std::min(lastRow, LastRow());
        if (firstRow > lastRow) return;
        Check(c, firstRow);
        for (int64_t r = firstRow; r <= lastRow; ++r)
            lines_.Set(r, c, T(value));
    }
    // Every cell of a column from column firstColumn on, and every cell from row firstRow
    // on, takes its column's value from valueOf(c): one pass over each line when the table
    // keeps its rows, one fill a column otherwise, step() called after each line. The step
    // may run other work that resizes the table or turns it, so each line is taken with the
    // table's counts and way of that moment, the lines before it not taken again.
    template <class ValueOf, class Step>
    void FillColumnsFrom(int64_t firstColumn, int64_t firstRow, ValueOf valueOf, Step step) {
        // The columns' values as runs along a row, taken again when the columns change; each
        // row's line takes them from its first column that changes.
        std::vector<Run> defaults;
        int64_t defaultsLastColumn = -2;
        for (int64_t line = 0; line <= (across_ ? LastRow() : LastColumn()); ++line) {
            if (!across_) {
                lines_.Fill(line, line >= firstColumn ? 0 : firstRow, LastRow(), valueOf(line));
            } else {
                const int64_t from = line >= firstRow ? 0 : std::max<int64_t>(firstColumn, 0);
                if (from > LastColumn()) continue;
                if (defaultsLastColumn != LastColumn()) {
                    defaults = ColumnValuesAsRuns(valueOf, LastColumn());
                    defaultsLastColumn = LastColumn();
                }
                lines_.FillRuns(line, from, defaults);
            }
            step();
        }
    }

    // True when some cell of columns firstColumn..lastColumn, rows firstRow..lastRow holds
    // the value (the part of that rectangle inside the table).
    bool Contains(int64_t firstColumn, int64_t lastColumn, int64_t firstRow, int64_t lastRow,
                  const T& value) const {
        return across_ ? lines_.Contains(firstRow, lastRow, firstColumn, lastColumn, value)
                       : lines_.Contains(firstColumn, lastColumn, firstRow, lastRow, value);
    }

    // Calls f(c, cell of row r) for the columns c of first..last, in the order they are
    // stored (slotColumn[s]: the column stored at s) where that keeps the read in order
    // through memory.
    template <class F>
    void ForEachInRowStored(int64_t r, int64_t first, int64_t last, const std::vector<int64_t>& slotColumn,
                            F&& f) const {
        if (across_)
            lines_.ForEachInColumnStored(r, first, last, slotColumn, std::forward<F>(f));
        else
            lines_.ForEachInRowStored(r, first, last, slotColumn, std::forward<F>(f));
    }
    // Calls f(r, cell of column c) for the rows r of first..last, in the order they are
    // stored (slotRow[s]: the row stored at s) where that keeps the read in order.
    template <class F>
    void ForEachInColumnStored(int64_t c, int64_t first, int64_t last, const std::vector<int64_t>& slotRow,
                               F&& f) const {
        if (across_)
            lines_.ForEachInRowStored(c, first, last, slotRow, std::forward<F>(f));
        else
            lines_.ForEachInColumnStored(c, first, last, slotRow, std::forward<F>(f));
    }

    // Lines stored cell by cell (for measuring the store).
    int64_t DenseColumnCount() const { return lines_.DenseColumnCount(); }

    void UseRowMap(const std::vector<int64_t>* map) {
        rowMap_ = map;
        PointMaps();
    }
    void UseColumnMap(const std::vector<int64_t>* map) {
        columnMap_ = map;
        PointMaps();
    }
    // Before the row map rearranges the body rows.
    void PrepareRowPermutation() {
        if (!across_) lines_.PrepareRowPermutation();
    }
    // Before the column map rearranges the body columns.
    void PrepareColumnPermutation() {
        if (across_) lines_.PrepareRowPermutation();
    }
    // Rewrites the cells so that row r holds what the row map's map[r] held (cycleWalk:
    // MapCycleWalk of that map), allocating nothing.
    void MaterializeRows(const std::vector<int64_t>& cycleWalk) {
        if (across_)
            lines_.MaterializeColumns(cycleWalk);
        else
            lines_.MaterializeRows(cycleWalk);
    }
    // Rewrites the cells so that column c holds what the column map's map[c] held, likewise.
    void MaterializeColumns(const std::vector<int64_t>& cycleWalk) {
        if (across_)
            lines_.MaterializeRows(cycleWalk);
        else
            lines_.MaterializeColumns(cycleWalk);
    }

    void Check(int64_t c, int64_t r) const {
        if (c < 0 || c > LastColumn()) ThrowOutOfBounds(c, LastColumn() + 1);
        if (r < 0 || r > LastRow()) ThrowOutOfBounds(r, LastRow() + 1);
    }

  private:
    // A table of these counts turns to keep its rows once it is wide; it turns back once it
    // has no rows, more rows than columns, or fewer than kAcrossFrom / 2 columns (half the
    // fewest that a table turns at).
    static bool TurnsAcross(int64_t lastColumn, int64_t lastRow) {
        return lastRow >= 0 && lastColumn + 1 >= kAcrossFrom && (lastColumn + 1) / 4 >= lastRow + 1;
    }
    static bool TurnsBack(int64_t lastColumn, int64_t lastRow) {
        return lastRow < 0 || lastRow > lastColumn || lastColumn + 1 < kAcrossFrom / 2;
    }

    // valueOf(c) for the columns 0..lastColumn, as runs of equal values along a row.
    template <class ValueOf>
    static std::vector<Run> ColumnValuesAsRuns(ValueOf& valueOf, int64_t lastColumn) {
        std::vector<Run> runs;
        for (int64_t c = 0; c <= lastColumn; ++c)
            Lines::JoinRun(runs, {c, valueOf(c)});
        return runs;
    }
    // The runs from position `from` on, the first starting there.
    static std::vector<Run> RunsFrom(const std::vector<Run>& runs, int64_t from) {
        size_t k = 0;
        while (k + 1 < runs.size() && runs[k + 1].first <= from)
            ++k;
        std::vector<Run> out(runs.begin() + static_cast<std::ptrdiff_t>(k), runs.end());
        if (!out.empty()) out[0].first = from;
        return out;
    }

    ConstRef Get(int64_t c, int64_t r) const { return across_ ? lines_.Get(r, c) : lines_.Get(c, r); }
    void Set(int64_t c, int64_t r, T value) {
        if (across_)
            lines_.Set(r, c, std::move(value));
        else
            lines_.Set(c, r, std::move(value));
    }

    void PointMaps() {
        lines_.UseRowMap(across_ ? columnMap_ : rowMap_);
        lines_.UseColumnMap(across_ ? rowMap_ : columnMap_);
    }

    // The cells kept the other way, sized to the new counts: every line of the new way is
    // gathered from the kept cells as they are now, the rest of it from fresh(line, from).
    template <class Fresh, class Step>
    Lines Turned(bool across, int64_t lastColumn, int64_t lastRow, int64_t keptColumns, int64_t keptRows,
                 Fresh& fresh, Step& step) const {
        Lines turned;
        if (across)
            turned.Resize(lastRow, lastColumn);
        else
            turned.Resize(lastColumn, lastRow);
        if (turned.LastRow() < 0) return turned;
        // A new line is a row of the cells when the table turns across, a column when it
        // turns back.
        keptColumns = std::min({keptColumns, lastColumn, LastColumn()});
        keptRows = std::min({keptRows, lastRow, LastRow()});
        const int64_t keptLines = across ? keptRows : keptColumns;
        const int64_t keptAlong = across ? keptColumns : keptRows;
        for (int64_t line = 0; line <= turned.LastColumn(); ++line) {
            std::vector<T> cells;
            if (line <= keptLines) {
                cells.reserve(static_cast<size_t>(std::max<int64_t>(keptAlong + 1, 0)));
                // The cells are materialized: they are read where they are stored, whatever
                // the maps hold until the store resets them. Kept the other way now, cell k of
                // the new line is stored at (k, line).
                for (int64_t k = 0; k <= keptAlong; ++k)
                    cells.push_back(T(lines_.GetStored(k, line)));
            }
            const int64_t from = static_cast<int64_t>(cells.size());
            const std::vector<Run> after = from <= turned.LastRow() ? fresh(line, from) : std::vector<Run>();
            turned.AssignColumn(line, std::move(cells), after);
            step();
        }
        return turned;
    }

    Lines lines_;
    bool across_ = false; // the lines are the rows: lines_ holds cell (c, r) at (r, c)
    const std::vector<int64_t>* rowMap_ = nullptr;
    const std::vector<int64_t>* columnMap_ = nullptr;
};

} // namespace grid
