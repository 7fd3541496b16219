// The per-cell tables against a plain array of arrays: reads, writes, fills, resizing and
// whole-row and whole-column rearrangements through the shared maps, and what a column
// costs while its cells hold few distinct values.
#include "grid/engine/GridTable.h"
#include "tests/grid/AllocationFailure.h"
#include "tests/support/ShortestFailing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using grid::GridTable;

// The table's element for a drawn number: the number itself, or a text: short for 1, the
// same bytes in UTF-16 for 2 (another value), and for the others longer than a string keeps
// inline, now and then 255 bytes or a very long one (so that values which own memory move,
// copy and go away with their runs and cells).
template <class T> T ValueOf(int64_t n) {
    if constexpr (std::is_same_v<T, fw::Text>) {
        if (n == 0) return fw::Text();
        if (n < 3) return fw::Text("v1", n == 1 ? fw::Encoding::UTF8 : fw::Encoding::UTF16);
        std::string bytes = "a value longer than inline " + std::to_string(n);
        if (n % 7 == 0) bytes.resize(255, 'x');
        if (n % 97 == 0) bytes.resize(100000, 'y');
        return fw::Text(std::move(bytes));
    } else {
        return n;
    }
}

// A table with its two maps, and the plain model it must match. The table turns to keep its
// rows from kAcrossFrom columns on.
template <class T, int64_t kAcrossFrom = 64> struct TableAndModel {
    GridTable<T, kAcrossFrom> table;
    std::vector<int64_t> rowMap, columnMap;
    std::vector<std::vector<T>> model; // [column][row]

    TableAndModel() {
        table.UseRowMap(&rowMap);
        table.UseColumnMap(&columnMap);
    }
    int64_t Columns() const { return static_cast<int64_t>(model.size()); }
    int64_t Rows() const { return model.empty() ? 0 : static_cast<int64_t>(model[0].size()); }

    void Resize(int64_t lastColumn, int64_t lastRow) {
        table.MaterializeRows(grid::MapCycleWalk(rowMap));
        table.MaterializeColumns(grid::MapCycleWalk(columnMap));
        table.Resize(lastColumn, lastRow);
        const int64_t rows = lastColumn < 0 || lastRow < 0 ? 0 : lastRow + 1;
        model.resize(static_cast<size_t>(std::max<int64_t>(lastColumn + 1, 0)));
        for (auto& column : model)
            column.resize(static_cast<size_t>(rows), T());
        rowMap.resize(static_cast<size_t>(rows));
        std::iota(rowMap.begin(), rowMap.end(), 0);
        columnMap.resize(model.size());
        std::iota(columnMap.begin(), columnMap.end(), 0);
    }
    // Body line k (from 1) takes the former line order[k - 1].
    static void Permute(std::vector<int64_t>& map, const std::vector<int64_t>& order) {
        std::vector<int64_t> stored;
        for (int64_t source : order)
            stored.push_back(map[static_cast<size_t>(source)]);
        std::copy(stored.begin(), stored.end(), map.begin() + 1);
    }
    void PermuteRows(const std::vector<int64_t>& order) {
        table.PrepareRowPermutation();
        Permute(rowMap, order);
        for (auto& column : model) {
            std::vector<T> moved;
            for (int64_t source : order)
                moved.push_back(column[static_cast<size_t>(source)]);
            std::copy(moved.begin(), moved.end(), column.begin() + 1);
        }
    }
    void PermuteColumns(const std::vector<int64_t>& order) {
        table.PrepareColumnPermutation();
        Permute(columnMap, order);
        std::vector<std::vector<T>> moved;
        for (int64_t source : order)
            moved.push_back(model[static_cast<size_t>(source)]);
        std::move(moved.begin(), moved.end(), model.begin() + 1);
    }
    // The line stored at each place of a map.
    static std::vector<int64_t> SlotsOf(const std::vector<int64_t>& map) {
        std::vector<int64_t> slots(map.size());
        for (size_t k = 0; k < map.size(); ++k)
            slots[static_cast<size_t>(map[k])] = static_cast<int64_t>(k);
        return slots;
    }
    // The first body line k whose cell a read missed or read other than expected(k); 0 for none.
    template <class Expected>
    static int64_t FirstMisread(const std::vector<std::optional<T>>& read, Expected expected) {
        for (size_t k = 1; k < read.size(); ++k)
            if (!read[k] || !grid::SameCellValue(*read[k], T(expected(k)))) return static_cast<int64_t>(k);
        return 0;
    }
    // What differs between the table and the model ("" for nothing): every cell, row readRow
    // read across the columns in their stored order, and a search of columns c0..c1, rows
    // r0..r1 for the value.
    std::string Difference(int64_t readRow, int64_t c0, int64_t c1, int64_t r0, int64_t r1,
                           const T& value) const {
        const GridTable<T, kAcrossFrom>& t = table;
        if (t.LastColumn() != Columns() - 1) return "the column count";
        for (int64_t c = 0; c < Columns(); ++c)
            for (int64_t r = 0; r < Rows(); ++r)
                if (!grid::SameCellValue(t(c, r), model[static_cast<size_t>(c)][static_cast<size_t>(r)]))
                    return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ")";
        if (Columns() == 0 || readRow >= Rows()) return "";
        std::vector<std::optional<T>> seen(static_cast<size_t>(Columns()));
        t.ForEachInRowStored(readRow, 1, Columns() - 1, SlotsOf(columnMap),
                             [&](int64_t c, const T& cell) { seen.at(static_cast<size_t>(c)) = cell; });
        if (const int64_t c = FirstMisread(seen, [&](size_t k) { return model[k][size_t(readRow)]; }); c > 0)
            return "row " + std::to_string(readRow) + " read in stored order, column " + std::to_string(c);
        // Column c0 read down its rows likewise.
        if (c0 >= Columns()) return "";
        std::vector<std::optional<T>> down(static_cast<size_t>(Rows()));
        t.ForEachInColumnStored(c0, 1, Rows() - 1, SlotsOf(rowMap),
                                [&](int64_t r, const T& cell) { down.at(static_cast<size_t>(r)) = cell; });
        if (const int64_t r = FirstMisread(down, [&](size_t k) { return model[size_t(c0)][k]; }); r > 0)
            return "column " + std::to_string(c0) + " read in stored order, row " + std::to_string(r);
        if (c1 >= Columns() || r1 >= Rows()) return "";
        bool held = false;
        for (int64_t c = c0; c <= c1; ++c)
            for (int64_t row = r0; row <= r1; ++row)
                held = held ||
                       grid::SameCellValue(model[static_cast<size_t>(c)][static_cast<size_t>(row)], value);
        if (t.Contains(c0, c1, r0, r1, value) != held)
            return "columns " + std::to_string(c0) + ".." + std::to_string(c1) + ", rows " +
                   std::to_string(r0) + ".." + std::to_string(r1) +
                   (held ? " hold the value" : " do not hold the value");
        return "";
    }
};

// One step of the model test and the reads checked after it. Write: cell (c, r) takes
// ValueOf(value); Fill: rows r..last of column c; Resize: to columns 0..c by rows 0..r;
// Defaults: every cell from column c or row r on takes its column's default;
// a rearrangement: body line k takes the former line order[k - 1]. After it, row readRow is
// read across the columns and columns c0..c1, rows r0..r1 searched for ValueOf(sought).
struct Step {
    enum Kind { Write, Fill, Resize, RowsRearranged, ColumnsRearranged, Defaults } kind;
    int64_t c, r, last, value;
    std::vector<int64_t> order;
    int64_t readRow, c0, c1, r0, r1, sought;
};

const char* KindName(Step::Kind kind) {
    static const char* const names[] = {"Write",   "Fill", "Resize", "RowsRearranged", "ColumnsRearranged",
                                        "Defaults"};
    return names[kind];
}

// The step as a line of a ready test case.
std::string AsTestCase(const Step& s) {
    std::string order;
    for (int64_t k : s.order)
        order += (order.empty() ? "" : ", ") + std::to_string(k);
    std::string out = std::string("{Step::") + KindName(s.kind);
    for (int64_t n : {s.c, s.r, s.last, s.value})
        out += ", " + std::to_string(n);
    out += ", {" + order + "}";
    for (int64_t n : {s.readRow, s.c0, s.c1, s.r0, s.r1, s.sought})
        out += ", " + std::to_string(n);
    return out + "},";
}

// Plays the step on the table and the model; false when it does not fit their counts (a
// step of a shortened sequence).
template <class T, int64_t A> bool Apply(TableAndModel<T, A>& t, const Step& s) {
    const int64_t columns = t.Columns(), rows = t.Rows();
    const auto fits = [](const std::vector<int64_t>& order, int64_t lines) {
        std::vector<int64_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t k = 0; k < sorted.size(); ++k)
            if (sorted[k] != static_cast<int64_t>(k) + 1) return false;
        return lines > 2 && static_cast<int64_t>(order.size()) == lines - 1;
    };
    switch (s.kind) {
    case Step::Write:
        if (s.c >= columns || s.r >= rows) return false;
        t.table(s.c, s.r) = ValueOf<T>(s.value);
        t.model[size_t(s.c)][size_t(s.r)] = ValueOf<T>(s.value);
        return true;
    case Step::Fill:
        if (s.c >= columns || s.last >= rows) return false;
        t.table.Fill(s.c, s.r, s.last, ValueOf<T>(s.value));
        for (int64_t k = std::max<int64_t>(s.r, 0); k <= s.last; ++k)
            t.model[size_t(s.c)][size_t(k)] = ValueOf<T>(s.value);
        return true;
    case Step::Resize:
        t.Resize(s.c, s.r);
        return true;
    case Step::RowsRearranged:
        if (!fits(s.order, rows)) return false;
        t.PermuteRows(s.order);
        return true;
    case Step::ColumnsRearranged:
        if (!fits(s.order, columns)) return false;
        t.PermuteColumns(s.order);
        return true;
    case Step::Defaults: {
        // Column k's default: ValueOf(value + k mod 3).
        const auto valueOf = [&](int64_t k) { return ValueOf<T>(s.value + k % 3); };
        t.table.FillColumnsFrom(s.c, s.r, valueOf, [] {});
        for (int64_t c = 0; c < columns; ++c)
            for (int64_t r = 0; r < rows; ++r)
                if (c >= s.c || r >= s.r) t.model[size_t(c)][size_t(r)] = valueOf(c);
        return true;
    }
    }
    return false;
}

// Plays the steps on a new table from a new model: the index of the first step after which
// they differ (what differs in why), or -1.
template <class T, int64_t A> int64_t FirstDifference(const std::vector<Step>& steps, std::string* why) {
    TableAndModel<T, A> t;
    for (size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        if (!Apply(t, s)) continue;
        *why = t.Difference(s.readRow, s.c0, s.c1, s.r0, s.r1, ValueOf<T>(s.sought));
        if (!why->empty()) return static_cast<int64_t>(k);
    }
    return -1;
}

// The shortest sequence found that still fails: steps dropped one by one while it does.
template <class T, int64_t A> std::vector<Step> Shortened(std::vector<Step> steps) {
    std::string why;
    return ShortestFailing(std::move(steps),
                           [&](const std::vector<Step>& s) { return FirstDifference<T, A>(s, &why); });
}

std::vector<int64_t> Shuffled(int64_t n, std::mt19937& random) {
    std::vector<int64_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

uint64_t EnvNumber(const char* name, uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

// A random step for a table of these counts.
Step RandomStep(std::mt19937& random, int64_t columns, int64_t rows) {
    // A line below n, the first and the last weighted up.
    const auto below = [&](int64_t n) {
        if (n <= 0) return int64_t(0);
        const int64_t pick = int64_t(random() % 8);
        return pick == 0 ? 0 : pick == 1 ? n - 1 : int64_t(random() % n);
    };
    Step s{Step::Write, below(columns), below(rows), 0, 0, {}, 0, 0, 0, 0, 0, 0};
    // Few distinct values, so that runs split and join; now and then a new one.
    s.value = random() % 8 == 0 ? int64_t(random() % 1000) : int64_t(random() % 3);
    switch (random() % 10) {
    case 0:
        // Tall or wide, so that a table which turns to keep its rows turns both ways.
        s = Step{Step::Resize, 0, 0, 0, 0, {}, 0, 0, 0, 0, 0, 0};
        s.c = int64_t(random() % 6) - 1;
        s.r = int64_t(random() % 40) - 1;
        if (random() % 2) std::swap(s.c, s.r);
        break;
    case 1:
        if (rows > 2)
            s = Step{Step::RowsRearranged, 0, 0, 0, 0, Shuffled(rows - 1, random), 0, 0, 0, 0, 0, 0};
        break;
    case 2:
        if (columns > 2)
            s = Step{Step::ColumnsRearranged, 0, 0, 0, 0, Shuffled(columns - 1, random), 0, 0, 0, 0, 0, 0};
        break;
    case 3:
        s.kind = Step::Defaults;
        s.c = below(columns + 2);
        s.r = below(rows + 2);
        break;
    case 4:
        if (rows) {
            s.kind = Step::Fill;
            s.r = below(rows + 1) - 1;
            s.last = random() % 2 ? rows - 1 : below(rows);
        }
        break;
    default:
        break;
    }
    s.readRow = below(rows);
    s.c0 = below(columns);
    s.c1 = below(columns);
    s.r0 = below(rows);
    s.r1 = below(rows);
    s.sought = below(4);
    return s;
}

// Plays random writes, fills, resizes and rearrangements on a table of T against the model
// (GRID_TABLE_MODEL_SEED and GRID_TABLE_MODEL_ROUNDS give a longer run on demand); on a
// difference, prints the shortest failing sequence found as a ready test case.
template <class T, int64_t A> void PlayAgainstModel() {
    const uint64_t seed = EnvNumber("GRID_TABLE_MODEL_SEED", 21);
    const uint64_t rounds = EnvNumber("GRID_TABLE_MODEL_ROUNDS", 30);
    std::printf("grid table model: seed %llu, %llu rounds\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(rounds));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    bool sawDense = false, sawRuns = false, sawRows = false, sawColumns = false;
    for (uint64_t round = 0; round < rounds; ++round) {
        TableAndModel<T, A> t;
        std::vector<Step> steps{Step{Step::Resize, 3, 30, 0, 0, {}, 0, 0, 0, 0, 0, 0}};
        Apply(t, steps[0]);
        for (int k = 0; k < 300; ++k) {
            steps.push_back(RandomStep(random, t.Columns(), t.Rows()));
            const Step& s = steps.back();
            Apply(t, s);
            if (!t.Difference(s.readRow, s.c0, s.c1, s.r0, s.r1, ValueOf<T>(s.sought)).empty()) {
                std::string cases, why;
                for (const Step& kept : Shortened<T, A>(steps))
                    cases += "    " + AsTestCase(kept) + "\n";
                FirstDifference<T, A>(Shortened<T, A>(steps), &why);
                FAIL() << "round " << round << ": " << why << " after\n" << cases;
            }
            sawDense = sawDense || t.table.DenseColumnCount() > 0;
            sawRuns = sawRuns || t.table.DenseColumnCount() < t.Columns();
            (t.table.KeptByRow() ? sawRows : sawColumns) = true;
        }
    }
    EXPECT_TRUE(sawDense && sawRuns) << "both ways of keeping a line took part";
    EXPECT_TRUE(sawColumns && (sawRows || A > 40)) << "the table kept its rows as lines when wide";
}

// Tables that keep their rows once they have 8 columns (and four times as many columns as
// rows), so that the random shapes turn them both ways, and tables of the grid's own kind,
// which stay by column at these sizes.
TEST(GridTable, MatchesAPlainArrayThroughWritesFillsResizesAndRearrangements) {
    {
        SCOPED_TRACE("numbers");
        PlayAgainstModel<int64_t, 8>();
        PlayAgainstModel<int64_t, 64>();
    }
    {
        SCOPED_TRACE("texts, some longer than kept inline");
        PlayAgainstModel<fw::Text, 8>();
        PlayAgainstModel<fw::Text, 64>();
    }
    {
        SCOPED_TRACE("flags");
        PlayAgainstModel<bool, 8>();
    }
}

TEST(GridTable, IndexesOutsideTheCountsRaiseOutOfBounds) {
    GridTable<int64_t> t;
    EXPECT_THROW((void)std::as_const(t)(0, 0), grid::OutOfBoundsException) << "a new table has no cells";
    t.Resize(2, 3);
    struct Case {
        int64_t c, r;
        bool inside;
    };
    for (const Case& k : {Case{0, 0, true}, Case{2, 3, true}, Case{-1, 0, false}, Case{3, 0, false},
                          Case{0, -1, false}, Case{0, 4, false}}) {
        if (k.inside) {
            EXPECT_NO_THROW(t(k.c, k.r) = 5) << k.c << ", " << k.r;
            EXPECT_EQ(std::as_const(t)(k.c, k.r), 5);
        } else {
            EXPECT_THROW(t(k.c, k.r) = 5, grid::OutOfBoundsException) << k.c << ", " << k.r;
            EXPECT_THROW((void)std::as_const(t)(k.c, k.r), grid::OutOfBoundsException);
        }
    }
}

// A table keeps its rows as its lines from 64 columns on, with at least four times as many
// columns as rows, and keeps them so until it has more rows than columns or fewer than 32
// columns: each side of those limits, from a tall table and from a wide one, its cells kept.
TEST(GridTable, TurnsToKeepItsRowsAtTheWidthLimitsAndBackPastTheirHalf) {
    struct Case {
        int64_t lastColumn, lastRow;
        bool wide, byRow;
    };
    for (const Case& k : {Case{62, 0, false, false}, Case{63, 0, false, true}, Case{63, 15, false, true},
                          Case{63, 16, false, false}, Case{64, 15, false, true}, Case{67, 16, false, true},
                          Case{63, -1, false, false}, Case{-1, 5, false, false}, Case{31, 3, true, true},
                          Case{30, 3, true, false}, Case{200, 200, true, true}, Case{200, 201, true, false},
                          Case{200, 150, true, true}, Case{200, -1, true, false}, Case{-1, 3, true, false}}) {
        GridTable<int64_t> t;
        t.Resize(k.wide ? 999 : 3, 3);
        ASSERT_EQ(t.KeptByRow(), k.wide);
        t(1, 1) = 7;
        t(2, 0) = 8;
        t.Resize(k.lastColumn, k.lastRow);
        EXPECT_EQ(t.KeptByRow(), k.byRow)
            << k.lastColumn << " x " << k.lastRow << (k.wide ? " from wide" : "");
        EXPECT_EQ(t.LastColumn(), k.lastColumn);
        EXPECT_EQ(t.LastRow(), k.lastColumn < 0 ? -1 : k.lastRow);
        // The cells both counts hold, where the table still has them.
        const auto held = [&](int64_t c, int64_t r, int64_t was) {
            return t.Holds(c, r) ? std::as_const(t)(c, r) : was;
        };
        EXPECT_EQ(held(1, 1, 7), 7) << k.lastColumn << " x " << k.lastRow;
        EXPECT_EQ(held(2, 1, 0), 0);
        EXPECT_EQ(held(2, 0, 8), 8);
    }
}

// The step after each line of a fill of column defaults may run other work (the store yields
// to other threads there), which may resize the table or turn it: the fill goes on over the
// lines as they are then, and every cell holds what it held, its column's default, or the
// empty value of a new cell.
TEST(GridTable, AFillOfColumnDefaultsGoesOnOverATableResizedBetweenItsLines) {
    struct Case {
        int64_t lastColumn, lastRow, newLastColumn, newLastRow;
    };
    for (const Case& k :
         {Case{100, 3, 70, 3}, Case{100, 3, 20, 3}, Case{100, 3, 100, 150}, Case{100, 3, 300, 5},
          Case{100, 3, 100, 1}, Case{20, 3, 300, 3}, Case{20, 3, 10, 3}, Case{20, 3, 20, 9}}) {
        GridTable<fw::Text> t;
        t.Resize(k.lastColumn, k.lastRow);
        const auto held = [](int64_t c, int64_t r) {
            return fw::Text("cell " + std::to_string(c * 1000 + r));
        };
        const auto fallback = [](int64_t c) { return fw::Text("default " + std::to_string(c)); };
        for (int64_t c = 0; c <= k.lastColumn; ++c)
            for (int64_t r = 0; r <= k.lastRow; ++r)
                t(c, r) = held(c, r);
        bool resized = false;
        t.FillColumnsFrom(5, 2, fallback, [&] {
            if (!std::exchange(resized, true)) t.Resize(k.newLastColumn, k.newLastRow);
        });
        const std::string shape = std::to_string(k.lastColumn) + " x " + std::to_string(k.lastRow) + " to " +
                                  std::to_string(k.newLastColumn) + " x " + std::to_string(k.newLastRow);
        ASSERT_EQ(t.LastColumn(), k.newLastColumn) << shape;
        for (int64_t c = 0; c <= t.LastColumn(); ++c)
            for (int64_t r = 0; r <= t.LastRow(); ++r) {
                const fw::Text& cell = std::as_const(t)(c, r);
                const bool old = c <= k.lastColumn && r <= k.lastRow;
                ASSERT_TRUE(cell.Bytes() == fallback(c).Bytes() ||
                            (old && cell.Bytes() == held(c, r).Bytes()) || (!old && cell.IsEmpty()))
                    << shape << ": cell (" << c << ", " << r << ") holds " << cell.Bytes();
            }
    }
}

TEST(GridTable, ColumnsOfFewValuesCostNoCellsOfTheirOwn) {
    GridTable<fw::Text> t;
    t.Resize(4, 100000);
    for (int64_t c = 0; c <= 4; ++c)
        t.Fill(c, 0, 100000, "Monaco");
    t(1, 0) = "header"; // a header cell of its own
    t(2, 7) = "Monaco"; // a write of what the cell holds
    for (int64_t r = 10; r < 10 + static_cast<int64_t>(grid::GridTable<fw::Text>::kMaxRuns / 2) - 1; ++r)
        t(3, r) = "other"; // one run of other values
    EXPECT_EQ(t.DenseColumnCount(), 0);
    EXPECT_EQ(std::as_const(t)(1, 0), fw::Text("header"));
    EXPECT_EQ(std::as_const(t)(1, 1), fw::Text("Monaco"));
    // A text in another encoding is another value, even with the same bytes.
    t(4, 5) = fw::Text("Monaco", fw::Encoding::MacRoman);
    EXPECT_EQ(std::as_const(t)(4, 5).GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_EQ(std::as_const(t)(4, 6).GetEncoding(), fw::Encoding::UTF8);
    // Many different values make the column dense; the column's defaults from row 1 on
    // give it back its runs, its header cell kept.
    for (int64_t r = 1; r <= 100; ++r)
        t(2, r) = std::string("v").append(std::to_string(r));
    EXPECT_EQ(t.DenseColumnCount(), 1);
    t(2, 0) = "title";
    t.Fill(2, 1, 100000, "Monaco");
    EXPECT_EQ(t.DenseColumnCount(), 0);
    EXPECT_EQ(std::as_const(t)(2, 0), fw::Text("title"));
    EXPECT_EQ(std::as_const(t)(2, 50), fw::Text("Monaco"));
}

} // namespace

// A step that runs out of memory part way (the column's new block of runs, or the cells
// of a column turning dense) leaves the column as it was or done, its texts intact: a
// write into the body and one into the header cell that the column's record holds, fills
// that give the column its runs back or add one, and resizes that trim or add runs.
TEST(GridTable, AFailedAllocationLeavesAColumnAsItWasOrWritten) {
    using Table = GridTable<fw::Text>;
    constexpr int64_t kRows = 40;
    auto image = [](const Table& t) {
        std::string out = std::to_string(t.LastRow()) + " rows\n";
        for (int64_t r = 0; r <= t.LastRow(); ++r)
            out.append(t(1, r).Bytes()).push_back('\n');
        return out;
    };
    struct Case {
        const char* name;
        void (*step)(Table&);
    };
    static const Case cases[] = {
        {"a write into the body", [](Table& t) { t(1, kRows - 1) = ValueOf<fw::Text>(999); }},
        {"a write into the header cell", [](Table& t) { t(1, 0) = ValueOf<fw::Text>(999); }},
        {"a fill from row 1", [](Table& t) { t.Fill(1, 1, kRows, ValueOf<fw::Text>(999)); }},
        {"a fill from row 30", [](Table& t) { t.Fill(1, 30, kRows, ValueOf<fw::Text>(999)); }},
        {"fewer rows", [](Table& t) { t.Resize(2, 5); }},
        {"more rows", [](Table& t) { t.Resize(2, kRows + 5); }},
    };
    // Runs up to the last that still fits, then one more: the column turns dense.
    for (const int64_t written : {int64_t(3), int64_t(Table::kMaxRuns) - 3, int64_t(Table::kMaxRuns) - 2})
        for (const Case& c : cases) {
            auto build = [&](Table& t) {
                t.Resize(2, kRows);
                for (int64_t r = 0; r < written; ++r)
                    t(1, r) = ValueOf<fw::Text>(100 + r);
                t.Fill(1, written, kRows, ValueOf<fw::Text>(5)); // a last run of another value
            };
            Table expected;
            build(expected);
            c.step(expected);
            for (int64_t k = 0;; ++k) {
                Table t;
                build(t);
                const std::string before = image(t);
                gridtest::FailAllocationAfter(k);
                try {
                    c.step(t);
                } catch (const std::bad_alloc&) {
                }
                const bool failed = gridtest::AllocationFailed();
                gridtest::FailAllocationAfter(-1);
                const std::string after = image(t);
                ASSERT_TRUE(after == before || after == image(expected))
                    << c.name << " after " << written << " runs, allocation " << k << ":\n"
                    << after;
                if (!failed) break;
            }
        }
}
