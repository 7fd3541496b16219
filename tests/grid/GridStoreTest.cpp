/*
 * Tests GridStore sizing, growing, shrinking and regrowing with cells kept, dropped or started
 * afresh. They also check that negative or too-large counts are refused and leave the store as it
 * was. Further tests cover how column defaults reach cells from a starting column or row, property
 * copies and row exchanges, and value searches. Each test starts from SizeNewStore, so counts are
 * last indexes: 3 x 5 means columns 0..3 and rows 0..5.
 */
#include "grid/engine/GridStore.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

using grid::GridStore;
using grid::OutOfBoundsException;
using gridtest::SizeNewStore;

TEST(GridStore, NewStoreHoldsColumnDefaultsInEveryCell) {
    GridStore s;
    SizeNewStore(s, 3, 5);
    EXPECT_EQ(s.fCellValue.LastColumn(), 3);
    EXPECT_EQ(s.fCellValue.LastRow(), 5);
    for (int64_t c = 0; c <= 3; ++c)
        for (int64_t r = 0; r <= 5; ++r) {
            EXPECT_EQ(s.fCellType(c, r), 0);
            EXPECT_EQ(s.fCellTextFont(c, r), fw::Text("Monaco"));
            EXPECT_EQ(s.fCellTextSize(c, r), 12);
            EXPECT_EQ(s.fCellTextJustify(c, r), 1);
            EXPECT_TRUE(s.fCellEnabled(c, r));
            EXPECT_EQ(s.fCellTextColor(c, r), fw::Color::RGB(0, 0, 0));
            EXPECT_EQ(s.fCellBackgroundColor(c, r), fw::Color::RGB(255, 255, 255));
            EXPECT_TRUE(s.fCellValue(c, r).IsEmpty());
        }
    EXPECT_EQ(s.fColumnWidth(0), 80);
    EXPECT_EQ(s.fRowHeight(5), 20);
    EXPECT_TRUE(s.fRowGridLine(5));
    EXPECT_TRUE(s.fColumnShowSelection(3));
    EXPECT_FALSE(s.fColumnWidthSizeable(3));
    // Indexes one past either count, or -1, throw instead of reaching a cell.
    EXPECT_THROW(s.fCellValue(4, 0), OutOfBoundsException);
    EXPECT_THROW(s.fCellValue(0, 6), OutOfBoundsException);
    EXPECT_THROW(s.fCellValue(-1, 0), OutOfBoundsException);
}

TEST(GridStore, GrowingKeepsCellsAndGivesNewColumnsTheStyleOfTheMoment) {
    GridStore s;
    SizeNewStore(s, 3, 2);
    s.fCellValue(3, 2) = "kept";
    grid::NewColumnStyle drawn{fw::Color::RGB(9, 9, 9), fw::Color::RGB(200, 200, 200), "Courier", 10};
    // The new columns 4 and 5 take the drawn style as their defaults. These reach the cells only
    // through ApplyColumnDefaults(4, 3), which covers columns 4 on; row 3 lies past the last row
    // 2. Column 3 therefore keeps "kept" and Monaco.
    EXPECT_TRUE(s.ResizeStore(5, 2, drawn));
    s.ApplyColumnDefaults(4, 3);
    EXPECT_EQ(s.fCellValue(3, 2), fw::Text("kept"));
    EXPECT_EQ(s.fCellBackgroundColor(5, 1), fw::Color::RGB(9, 9, 9));
    EXPECT_EQ(s.fCellTextColor(4, 0), fw::Color::RGB(200, 200, 200));
    EXPECT_EQ(s.fCellTextFont(4, 2), fw::Text("Courier"));
    EXPECT_EQ(s.fCellTextFont(3, 2), fw::Text("Monaco"));
    // The return value reports a change of counts, so a repeat with the same counts gives false.
    EXPECT_FALSE(s.ResizeStore(5, 2, drawn)) << "same counts change nothing";
}

TEST(GridStore, ShrinkingDropsCellsAndRegrowingStartsThemAfresh) {
    GridStore s;
    SizeNewStore(s, 3, 3);
    s.fCellValue(3, 3) = "gone";
    s.fCellValue(1, 1) = "stays";
    // Shrinking to 2 x 2 drops column 3 and row 3. Regrowing them gives empty cells, which take
    // Monaco only after ApplyColumnDefaults. The empty style used here is the same one
    // SizeNewStore passes.
    s.ResizeStore(2, 2, {});
    EXPECT_THROW(s.fCellValue(3, 3), OutOfBoundsException);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("stays"));
    s.ResizeStore(3, 3, {});
    s.ApplyColumnDefaults(3, 3);
    EXPECT_TRUE(s.fCellValue(3, 3).IsEmpty());
    EXPECT_EQ(s.fCellTextFont(3, 3), fw::Text("Monaco"));
}

TEST(GridStore, NegativeCountsRaiseOutOfBoundsAndChangeNothing) {
    GridStore s;
    SizeNewStore(s, 2, 2);
    EXPECT_THROW(s.ResizeStore(-1, 2, {}), OutOfBoundsException);
    EXPECT_THROW(s.ResizeStore(2, -5, {}), OutOfBoundsException);
    // A thrown resize leaves both counts and every cell as they were.
    EXPECT_EQ(s.fColumnCount, 2);
    EXPECT_EQ(s.fRowCount, 2);
    EXPECT_NO_THROW(s.fCellValue(2, 2));
}

// Counts whose store could not be held fail before anything is taken, the store as it was.
TEST(GridStore, CountsBeyondTheBudgetRaiseOutOfBoundsAndChangeNothing) {
    GridStore s;
    SizeNewStore(s, 3, 4);
    s.fCellValue(3, 4) = "kept";
    s.fRowVisible(2) = false;
    // The image is taken with a written last cell and a hidden row, so a resize that went part way
    // would show in it.
    const std::string before = gridtest::StoreImage(s);
    const grid::StoreCosts costs = s.Costs();
    // Each pair exceeds the budget, either by far or by one line past LargestRowCount or
    // LargestColumnCount for the other count kept. INT64_MAX must be refused even against a count
    // of 0, which is one line.
    const struct {
        int64_t columns, rows;
    } refused[] = {
        {3, 3000000000},
        {3000000000, 4},
        {3000000000, 3000000000},
        {0, INT64_MAX},
        {INT64_MAX, 0},
        {3, costs.LargestRowCount(3) + 1},
        {costs.LargestColumnCount(4) + 1, 4},
    };
    for (const auto& count : refused) {
        EXPECT_THROW(s.ResizeStore(count.columns, count.rows, {}), OutOfBoundsException)
            << count.columns << " x " << count.rows;
        EXPECT_EQ(s.fColumnCount, 3);
        EXPECT_EQ(s.fRowCount, 4);
        EXPECT_EQ(gridtest::StoreImage(s), before);
    }
}

// The largest counts are taken and one more is not; a row or column costs what the engine
// stores for it, the cells counted as if each held its own properties.
TEST(GridStore, TheLargestCountsFitAndOneMoreDoesNot) {
    GridStore s;
    const grid::StoreCosts costs = s.Costs();
    // At least 800 bits, which is 100 bytes, per cell. With one column (count 0) the budget allows
    // between ten million and three billion rows.
    EXPECT_GE(costs.cellBits, 8 * 100) << "a cell's 17 properties";
    EXPECT_GT(costs.LargestRowCount(0), 10000000);
    EXPECT_LT(costs.LargestRowCount(0), 3000000000);
    // For 1000 columns the largest row count is tried, and for 1000 rows the largest column count.
    // After each refused step the store stays at the fitted counts, so the write to the last cell
    // still succeeds.
    for (const auto& [columns, rows] : {std::pair<int64_t, int64_t>{1000, costs.LargestRowCount(1000)},
                                        {costs.LargestColumnCount(1000), 1000}}) {
        EXPECT_TRUE(s.ResizeStore(columns, rows, {}));
        EXPECT_THROW(s.ResizeStore(columns, rows + 1, {}), OutOfBoundsException);
        EXPECT_THROW(s.ResizeStore(columns + 1, rows, {}), OutOfBoundsException);
        EXPECT_NO_THROW(s.fCellValue(columns, rows) = "last");
    }
    EXPECT_EQ(costs.LargestRowCount(-1), -1);
}

TEST(GridStore, ColumnDefaultsReachTheCellsFromTheStartOn) {
    struct Case {
        int64_t column, row;
        bool corner, header, body;
    };
    // ApplyColumnDefaults(column, row) reaches cells at or past either start. For (1, 1) that is
    // (2, 0) and (2, 2) but not (0, 0). Negative starts act like (0, 0), and (99, 99) reaches
    // nothing.
    for (Case k : {Case{1, 1, false, true, true}, Case{0, 0, true, true, true},
                   Case{-5, -5, true, true, true}, Case{99, 99, false, false, false}}) {
        GridStore s;
        SizeNewStore(s, 2, 2);
        for (int64_t c = 0; c <= 2; ++c) {
            // Every cell is first set to "x", so a cell reached by the defaults shows "d" and type
            // 3.
            s.fDefaultColumnType(c) = 3;
            s.fDefaultColumnValue(c) = "d";
            for (int64_t r = 0; r <= 2; ++r)
                s.fCellValue(c, r) = "x";
        }
        s.ApplyColumnDefaults(k.column, k.row);
        EXPECT_EQ(s.fCellValue(0, 0) == "d", k.corner) << k.column;
        EXPECT_EQ(s.fCellType(2, 0) == 3, k.header) << k.column;
        EXPECT_EQ(s.fCellValue(2, 2) == "d", k.body) << k.column;
    }
}

TEST(GridStore, PropertiesAtoBKeepValueAndExternalMark) {
    GridStore s;
    SizeNewStore(s, 3, 3);
    s.fCellType(1, 1) = 6;
    s.fCellChoices(1, 1) = "0,100";
    s.fCellTextBold(1, 1) = true;
    s.fCellValue(1, 1) = "a";
    s.fCellExternalData(1, 1) = true;
    s.fCellValue(2, 3) = "b";
    // Arguments are source column and row, then target column and row. Type, choices and bold are
    // copied; the target keeps its own value "b", and the external data mark is not copied.
    s.CopyCellProperties(1, 1, 2, 3);
    EXPECT_EQ(s.fCellType(2, 3), 6);
    EXPECT_EQ(s.fCellChoices(2, 3), fw::Text("0,100"));
    EXPECT_TRUE(s.fCellTextBold(2, 3));
    EXPECT_EQ(s.fCellValue(2, 3), fw::Text("b"));
    EXPECT_FALSE(s.fCellExternalData(2, 3));
    s.fCellType(3, 3) = 0;
    EXPECT_THROW(s.CopyCellProperties(1, 1, 3, 4), OutOfBoundsException);
    EXPECT_THROW(s.CopyCellProperties(1, 9, 3, 3), OutOfBoundsException);
    // Both calls throw, one for target row 4 and one for source row 9, and cell (3, 3) keeps type
    // 0.
    EXPECT_EQ(s.fCellType(3, 3), 0) << "nothing copied before the error";
}

TEST(GridStore, ExternalDataValuesStayWhereTheyAre) {
    GridStore s;
    SizeNewStore(s, 1, 2);
    s.fCellValue(1, 1) = "P";
    s.fCellValue(1, 2) = "Q";
    s.fCellExternalData(1, 2) = true;
    // Rows 1 and 2 are exchanged over columns 0..1. The external data mark moves to row 1 while
    // row 1 keeps "P", and row 2 takes "P" too.
    s.ExchangeRowCells(1, 2, 0, 1);
    EXPECT_TRUE(s.fCellExternalData(1, 1));
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("P"));
    EXPECT_FALSE(s.fCellExternalData(1, 2));
    EXPECT_EQ(s.fCellValue(1, 2), fw::Text("P"));
}

TEST(GridStore, ExchangeRangeAsPassed) {
    GridStore s;
    SizeNewStore(s, 3, 2);
    s.fCellValue(1, 1) = "a";
    s.ExchangeRowCells(1, 2, 3, 2);
    // A column range of 3..2 exchanges nothing.
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("a")) << "a range ending before it starts exchanges nothing";
    EXPECT_THROW(s.ExchangeRowCells(1, 9, 0, 3), OutOfBoundsException);
    // Row 9 is outside the rows, so the call throws before row 1 changes.
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("a")) << "both cells are read before either is written";
}

TEST(GridStore, SearchesCompareExactlyAndAnswerZeroOutside) {
    GridStore s;
    SizeNewStore(s, 5, 4);
    s.fCellValue(2, 0) = "Apple";
    s.fCellValue(2, 3) = "apple";
    // Matching is exact and case-sensitive: "apple" finds row 3, while "Apple" matches only header
    // row 0, which reads as no match, 0. Column 7, or a third argument of 5 past the last row 4,
    // also gives 0. An empty text matches an empty cell, so the search for "" at 1 finds row 1.
    EXPECT_EQ(s.RowWithValue(2, "apple", -3), 3);
    EXPECT_EQ(s.RowWithValue(2, "Apple", -3), 0) << "a header match reads as none";
    EXPECT_EQ(s.RowWithValue(2, "Apple", 1), 0);
    EXPECT_EQ(s.RowWithValue(7, "apple", 0), 0);
    EXPECT_EQ(s.RowWithValue(2, "apple", 5), 0);
    EXPECT_EQ(s.RowWithValue(2, "", 1), 1);
    s.fCellValue(4, 2) = "x";
    // ColumnWithValue searches row 2 across the columns and finds "x" in column 4. Row -1 gives 0.
    EXPECT_EQ(s.ColumnWithValue(2, "x", 0), 4);
    EXPECT_EQ(s.ColumnWithValue(-1, "x", 0), 0);
}
