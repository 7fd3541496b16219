// Sizing the cell store: a column or row that comes into being (grown, or grown back after
// deletions) is a new one in everything, and a resize that runs out of memory at any of its
// allocations leaves the store as it was, the same resize then working.
#include "grid/engine/GridStore.h"
#include "tests/grid/AllocationFailure.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <string>

using grid::GridStore;
using gridtest::SizeNewStore;
using gridtest::WholeImage;

namespace {

// A deletion as the grid makes one: the later lines move up by exchanges (their cells and
// visible flags), and the count drops; the arrays keep the deleted line past the count.
void DeleteColumn(GridStore& s, int64_t column) {
    for (int64_t j = column + 1; j <= s.fColumnCount; ++j) {
        s.ExchangeColumnCells(j, j - 1, 0, s.fRowCount);
        s.fColumnVisible.Swap(j, j - 1);
    }
    --s.fColumnCount;
}

void DeleteRow(GridStore& s, int64_t row) {
    for (int64_t j = row + 1; j <= s.fRowCount; ++j) {
        s.ExchangeRowCells(j, j - 1, 0, s.fColumnCount);
        s.fRowVisible.Swap(j, j - 1);
    }
    --s.fRowCount;
}

// Every line and cell of the store given its own value, so that a line left over shows.
void MarkEverything(GridStore& s) {
    for (int64_t c = 0; c <= s.fColumnCount; ++c) {
        s.fDefaultColumnValue(c) = "default " + std::to_string(c);
        s.fDefaultColumnType(c) = 1 + c % 3;
        s.fDefaultColumnTextBold(c) = true;
        s.fDefaultColumnEnabled(c) = false;
        s.fColumnWidth(c) = 33 + c;
        s.fColumnWidthSizeable(c) = true;
        s.fColumnShowSelection(c) = false;
        s.fColumnVisible(c) = c % 2 == 1;
    }
    for (int64_t r = 0; r <= s.fRowCount; ++r) {
        s.fRowHeight(r) = 50 + r;
        s.fRowHeightSizeable(r) = true;
        s.fRowVisible(r) = r % 2 == 1;
    }
    s.ApplyColumnDefaults(0, 0);
    for (int64_t c = 0; c <= s.fColumnCount; ++c)
        for (int64_t r = 0; r <= s.fRowCount; ++r)
            s.fCellCustom(c, r) = std::to_string(c) + "," + std::to_string(r);
}

} // namespace

// The faults seen before: a column grown back after a deletion came back hidden, and took the
// deleted column's default value; rows grown back were right. Each case ends in counts whose
// lines past the kept ones must equal those of a store made new at those counts, every cell
// of them too, and the visible count must count them.
TEST(GridResize, LinesThatComeIntoBeingAreNewInEverything) {
    struct Case {
        const char* name;
        int64_t columns, rows;
        std::function<void(GridStore&)> before; // on the marked store
        int64_t keptColumns, keptRows;          // the lines before the resize
        int64_t newColumns, newRows;
    };
    const Case cases[] = {
        {"a hidden column deleted and grown back", 5, 3,
         [](GridStore& s) {
             s.fColumnVisible(5) = false;
             DeleteColumn(s, 5);
         },
         4, 3, 5, 3},
        {"a column with a default value deleted and grown back", 5, 3,
         [](GridStore& s) {
             s.fDefaultColumnValue(5) = "old default";
             DeleteColumn(s, 5);
         },
         4, 3, 5, 3},
        {"column 1 deleted five times, then 33 x 14", 5, 49,
         [](GridStore& s) {
             s.fColumnVisible(5) = false;
             for (int k = 0; k < 5; ++k)
                 DeleteColumn(s, 1);
         },
         0, 49, 33, 14},
        {"a hidden row deleted and grown back", 5, 3,
         [](GridStore& s) {
             s.fRowVisible(3) = false;
             DeleteRow(s, 3);
         },
         5, 2, 5, 3},
        {"rows and columns deleted, both grown past the arrays", 4, 6,
         [](GridStore& s) {
             DeleteRow(s, 2);
             DeleteRow(s, 2);
             DeleteColumn(s, 1);
         },
         3, 4, 7, 9},
        {"shrunk and grown again", 6, 6, [](GridStore& s) { s.ResizeStore(2, 2, {}); }, 2, 2, 6, 6},
    };
    for (const Case& k : cases) {
        GridStore s;
        SizeNewStore(s, k.columns, k.rows);
        MarkEverything(s);
        k.before(s);
        ASSERT_EQ(s.fColumnCount, k.keptColumns) << k.name;
        ASSERT_EQ(s.fRowCount, k.keptRows) << k.name;
        EXPECT_TRUE(s.ResizeStore(k.newColumns, k.newRows, {}));
        GridStore fresh;
        SizeNewStore(fresh, k.newColumns, k.newRows);
        for (int64_t c = k.keptColumns + 1; c <= k.newColumns; ++c) {
            EXPECT_EQ(gridtest::ColumnImage(s, c), gridtest::ColumnImage(fresh, c))
                << k.name << ", column " << c;
            for (int64_t r = 0; r <= k.newRows; ++r)
                EXPECT_EQ(gridtest::CellImage(s, c, r), gridtest::CellImage(fresh, c, r))
                    << k.name << ", cell " << c << "," << r;
        }
        for (int64_t r = k.keptRows + 1; r <= k.newRows; ++r) {
            EXPECT_EQ(gridtest::RowImage(s, r), gridtest::RowImage(fresh, r)) << k.name << ", row " << r;
            // A kept column's new cells take that column's defaults.
            for (int64_t c = 0; c <= std::min(k.keptColumns, k.newColumns); ++c) {
                EXPECT_EQ(s.fCellValue(c, r).Bytes(), s.fDefaultColumnValue(c).Bytes()) << k.name;
                EXPECT_EQ(s.fCellType(c, r), s.fDefaultColumnType(c)) << k.name;
                EXPECT_EQ(s.fCellEnabled(c, r), s.fDefaultColumnEnabled(c)) << k.name;
            }
        }
        int64_t shownColumns = 0, shownRows = 0;
        for (int64_t c = 1; c <= s.fColumnCount; ++c)
            shownColumns += s.fColumnVisible(c) ? 1 : 0;
        for (int64_t r = 1; r <= s.fRowCount; ++r)
            shownRows += s.fRowVisible(r) ? 1 : 0;
        EXPECT_EQ(s.VisibleColumnCount(), shownColumns) << k.name;
        EXPECT_EQ(s.VisibleRowCount(), shownRows) << k.name;
    }
}

// Every allocation of a resize failing in turn (every stride-th for the wide tables' resizes
// of hundreds or thousands of allocations, so that the test stays short under the
// sanitizers): each failure leaves the counts, every
// line and every cell as they were, and the same resize asked again then gives what it gives without a
// failure. Tall and wide tables, tables turning to keep their rows and back, shrinking, after sorts of rows
// and columns, and after deletions that left lines past the counts; a column of distinct values is stored
// cell by cell.
TEST(GridResize, AResizeThatRunsOutOfMemoryLeavesTheStoreAsItWas) {
    struct Case {
        const char* name;
        int64_t columns, rows, newColumns, newRows;
        bool sorted, deleted;
        int64_t stride;
    };
    const Case cases[] = {
        {"tall, a dense column, more rows", 3, 20, 3, 40, false, false, 1},
        {"tall, after sorts, both grown", 4, 12, 6, 20, true, false, 1},
        {"tall, after sorts, both shrunk", 4, 12, 2, 5, true, false, 1},
        {"tall, after deletions, grown back", 5, 8, 5, 8, false, true, 1},
        {"turning across", 40, 3, 70, 3, true, false, 3},
        {"wide, after sorts, both grown", 70, 3, 90, 4, true, false, 3},
        {"wide, after deletions, grown back", 70, 4, 70, 4, true, true, 5},
        {"turning back, more rows", 70, 3, 70, 71, true, false, 211},
        {"turning back, fewer columns", 70, 3, 20, 3, true, false, 9},
    };
    for (const Case& k : cases) {
        auto build = [&](GridStore& s) {
            SizeNewStore(s, k.columns, k.rows);
            std::mt19937 random(5);
            for (int64_t c = 0; c <= k.columns; ++c) {
                s.fDefaultColumnValue(c) = "d" + std::to_string(c % 3);
                s.fColumnVisible(c) = c % 4 != 2;
                for (int64_t r = 0; r <= k.rows; ++r) {
                    // Column 2 (row 2 of a wide table) holds distinct values: stored cell by cell.
                    const bool distinct = k.columns < 64 ? c == 2 : r == 2;
                    s.fCellValue(c, r) =
                        distinct ? std::to_string(c * 1000 + r) : std::to_string(random() % 5);
                    s.fCellTextBold(c, r) = random() % 2;
                }
            }
            for (int64_t r = 0; r <= k.rows; ++r)
                s.fRowVisible(r) = r % 3 != 1;
            if (k.sorted) {
                s.SortBodyColumns(1, nullptr);
                s.SortBodyRows(1, nullptr);
            }
            if (k.deleted) {
                DeleteColumn(s, 2);
                DeleteRow(s, 1);
                DeleteRow(s, 1);
            }
        };
        GridStore reference;
        build(reference);
        reference.ResizeStore(k.newColumns, k.newRows, {});
        const std::string resized = WholeImage(reference);
        for (int64_t n = 0;; n += k.stride) {
            GridStore s;
            build(s);
            const std::string before = WholeImage(s);
            gridtest::FailAllocationAfter(n);
            try {
                s.ResizeStore(k.newColumns, k.newRows, {});
            } catch (const std::bad_alloc&) {
            }
            const bool failed = gridtest::AllocationFailed();
            gridtest::FailAllocationAfter(-1);
            const std::string where = std::string(k.name) + ", allocation " + std::to_string(n);
            int64_t shown = 0;
            for (int64_t c = 1; c <= s.fColumnCount; ++c)
                shown += s.fColumnVisible(c) ? 1 : 0;
            ASSERT_EQ(s.VisibleColumnCount(), shown) << where;
            if (!failed) {
                ASSERT_EQ(WholeImage(s), resized) << where;
                break;
            }
            ASSERT_EQ(WholeImage(s), before) << where;
            s.ResizeStore(k.newColumns, k.newRows, {});
            ASSERT_EQ(WholeImage(s), resized) << where << ", asked again";
        }
    }
}
