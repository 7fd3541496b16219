// The per-cell tables against a plain array of arrays: reads, writes, fills, resizing and
// whole-row and whole-column rearrangements through the shared maps, and what a column
// costs while its cells hold few distinct values.
#include "grid/engine/GridTable.h"
#include "tests/grid/AllocationFailure.h"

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

// A table with its two maps, and the plain model it must match.
template <class T> struct TableAndModel {
    GridTable<T> table;
    std::vector<int64_t> rowMap, columnMap;
    std::vector<std::vector<T>> model; // [column][row]

    TableAndModel() {
        table.UseRowMap(&rowMap);
        table.UseColumnMap(&columnMap);
    }
    int64_t Columns() const { return static_cast<int64_t>(model.size()); }
    int64_t Rows() const { return model.empty() ? 0 : static_cast<int64_t>(model[0].size()); }

    void Resize(int64_t lastColumn, int64_t lastRow) {
        table.MaterializeRows(rowMap);
        table.MaterializeColumns(columnMap);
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
        Permute(columnMap, order);
        std::vector<std::vector<T>> moved;
        for (int64_t source : order)
            moved.push_back(model[static_cast<size_t>(source)]);
        std::move(moved.begin(), moved.end(), model.begin() + 1);
    }
    void ExpectSame(const std::string& step) const {
        const GridTable<T>& t = table;
        ASSERT_EQ(t.LastColumn(), Columns() - 1) << step;
        for (int64_t c = 0; c < Columns(); ++c)
            for (int64_t r = 0; r < Rows(); ++r)
                ASSERT_TRUE(
                    grid::SameCellValue(t(c, r), model[static_cast<size_t>(c)][static_cast<size_t>(r)]))
                    << step << " at (" << c << ", " << r << ")";
    }
    // A row read across the columns in their stored order, and a search of a random
    // rectangle for a random value, against the model.
    void ExpectSameSearches(std::mt19937& random, const std::string& step) const {
        const GridTable<T>& t = table;
        if (Columns() == 0 || Rows() == 0) return;
        const int64_t r = int64_t(random() % Rows());
        std::vector<int64_t> slotColumn(columnMap.size());
        for (size_t c = 0; c < columnMap.size(); ++c)
            slotColumn[static_cast<size_t>(columnMap[c])] = static_cast<int64_t>(c);
        std::vector<std::optional<T>> seen(static_cast<size_t>(Columns()));
        t.ForEachInRowStored(r, 1, Columns() - 1, slotColumn,
                             [&](int64_t c, const T& value) { seen.at(static_cast<size_t>(c)) = value; });
        for (int64_t c = 1; c < Columns(); ++c)
            ASSERT_TRUE(seen[static_cast<size_t>(c)] &&
                        grid::SameCellValue(*seen[static_cast<size_t>(c)],
                                            model[static_cast<size_t>(c)][static_cast<size_t>(r)]))
                << step << ": row " << r << " read in stored order, column " << c;
        const int64_t c0 = int64_t(random() % Columns()), c1 = int64_t(random() % Columns());
        const int64_t r0 = int64_t(random() % Rows()), r1 = int64_t(random() % Rows());
        const T value = ValueOf<T>(int64_t(random() % 4));
        bool held = false;
        for (int64_t c = c0; c <= c1; ++c)
            for (int64_t row = r0; row <= r1; ++row)
                held = held ||
                       grid::SameCellValue(model[static_cast<size_t>(c)][static_cast<size_t>(row)], value);
        ASSERT_EQ(t.Contains(c0, c1, r0, r1, value), held)
            << step << ": columns " << c0 << ".." << c1 << ", rows " << r0 << ".." << r1 << " hold the value";
    }
};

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

// Plays random writes, fills, resizes and rearrangements on a table of T against the model
// (GRID_TABLE_MODEL_SEED and GRID_TABLE_MODEL_ROUNDS give a longer run on demand).
template <class T> void PlayAgainstModel() {
    const uint64_t seed = EnvNumber("GRID_TABLE_MODEL_SEED", 21);
    const uint64_t rounds = EnvNumber("GRID_TABLE_MODEL_ROUNDS", 30);
    std::printf("grid table model: seed %llu, %llu rounds\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(rounds));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    bool sawDense = false, sawRuns = false;
    for (uint64_t round = 0; round < rounds; ++round) {
        TableAndModel<T> t;
        t.Resize(3, 30);
        for (int step = 0; step < 300; ++step) {
            const int64_t columns = t.Columns(), rows = t.Rows();
            const int64_t c = columns ? int64_t(random() % columns) : 0,
                          r = rows ? int64_t(random() % rows) : 0;
            // Few distinct values, so that runs split and join; now and then a new one.
            const T value = ValueOf<T>(random() % 8 == 0 ? int64_t(random() % 1000) : int64_t(random() % 3));
            std::string name;
            switch (random() % 10) {
            case 0:
                name = "resize";
                t.Resize(int64_t(random() % 6) - 1, int64_t(random() % 40) - 1);
                break;
            case 1:
                if (rows > 2) {
                    name = "rows rearranged";
                    t.PermuteRows(Shuffled(rows - 1, random));
                }
                break;
            case 2:
                if (columns > 2) {
                    name = "columns rearranged";
                    t.PermuteColumns(Shuffled(columns - 1, random));
                }
                break;
            case 3:
            case 4:
                if (columns && rows) {
                    name = "fill";
                    const int64_t first = int64_t(random() % (rows + 1)) - 1;
                    const int64_t last = random() % 2 ? rows - 1 : int64_t(random() % rows);
                    t.table.Fill(c, first, last, value);
                    for (int64_t k = std::max<int64_t>(first, 0); k <= last; ++k)
                        t.model[size_t(c)][size_t(k)] = value;
                }
                break;
            default:
                if (columns && rows) {
                    name = "write";
                    t.table(c, r) = value;
                    t.model[size_t(c)][size_t(r)] = value;
                }
            }
            t.ExpectSame(name + " in round " + std::to_string(round) + " step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure()) return;
            t.ExpectSameSearches(random, name + " in round " + std::to_string(round) + " step " +
                                             std::to_string(step));
            if (::testing::Test::HasFatalFailure()) return;
            sawDense = sawDense || t.table.DenseColumnCount() > 0;
            sawRuns = sawRuns || t.table.DenseColumnCount() < t.Columns();
        }
    }
    EXPECT_TRUE(sawDense && sawRuns) << "both ways of keeping a column took part";
}

TEST(GridTable, MatchesAPlainArrayThroughWritesFillsResizesAndRearrangements) {
    {
        SCOPED_TRACE("numbers");
        PlayAgainstModel<int64_t>();
    }
    {
        SCOPED_TRACE("texts, some longer than kept inline");
        PlayAgainstModel<fw::Text>();
    }
    {
        SCOPED_TRACE("flags");
        PlayAgainstModel<bool>();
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

// A write that runs out of memory part way (the column's new block of runs, or the cells
// of a column turning dense) leaves the column as it was or written, its texts intact: a
// write into the body, and one into the header cell that the column's record holds.
TEST(GridTable, AFailedAllocationLeavesAColumnAsItWasOrWritten) {
    using Table = GridTable<fw::Text>;
    constexpr int64_t kRows = 40;
    auto image = [](const Table& t) {
        std::string out;
        for (int64_t r = 0; r <= kRows; ++r)
            out.append(t(1, r).Bytes()).push_back('\n');
        return out;
    };
    // Runs up to the last that still fits, then one more: the column turns dense.
    for (const int64_t written : {int64_t(3), int64_t(Table::kMaxRuns) - 3, int64_t(Table::kMaxRuns) - 2}) {
        auto build = [&](Table& t) {
            t.Resize(2, kRows);
            for (int64_t r = 0; r < written; ++r)
                t(1, r) = ValueOf<fw::Text>(100 + r);
        };
        for (const int64_t row : {kRows - 1, int64_t(0)}) {
            for (int64_t k = 0;; ++k) {
                Table t;
                build(t);
                const std::string before = image(t);
                Table expected;
                build(expected);
                expected(1, row) = ValueOf<fw::Text>(999);
                gridtest::FailAllocationAfter(k);
                try {
                    t(1, row) = ValueOf<fw::Text>(999);
                } catch (const std::bad_alloc&) {
                }
                const bool failed = gridtest::AllocationFailed();
                gridtest::FailAllocationAfter(-1);
                const std::string after = image(t);
                ASSERT_TRUE(after == before || after == image(expected))
                    << "after " << written << " runs, row " << row << ", allocation " << k << ":\n"
                    << after;
                if (!failed) break;
            }
        }
    }
}
