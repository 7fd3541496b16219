#include "grid/engine/GridAxis.h"
#include "grid/engine/GridNavigation.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

using grid::GridAxis;
using grid::GridStore;
using grid::NavigationResult;
using gridtest::SizeNewStore;

TEST(GridAxis, FirstShownCountsVisibleRowsFromTheBarValue) {
    GridStore s;
    SizeNewStore(s, 1, 6);
    GridAxis rows{s.fRowVisible, s.fRowHeight, s.fRowCount, false};
    EXPECT_EQ(rows.FirstShown(nullptr), 1);
    s.fRowVisible(1) = s.fRowVisible(3) = false;
    int64_t two = 2, many = 40;
    EXPECT_EQ(rows.FirstShown(nullptr), 2);
    EXPECT_EQ(rows.FirstShown(&two), 5);
    EXPECT_EQ(rows.FirstShown(&many), 6);
    GridStore empty;
    SizeNewStore(empty, 1, 0);
    EXPECT_EQ((GridAxis{empty.fRowVisible, empty.fRowHeight, 0, false}.FirstShown(&two)), 0);
}

TEST(GridAxis, HitsAreStrictlyInsideAndHiddenColumnsTakeNoRoom) {
    GridStore s;
    SizeNewStore(s, 3, 2);
    s.fColumnWidth(0) = 30;
    s.fColumnWidth(1) = s.fColumnWidth(2) = s.fColumnWidth(3) = 100;
    GridAxis columns{s.fColumnVisible, s.fColumnWidth, s.fColumnCount, true};
    auto hit = columns.HitAt(1, 50);
    EXPECT_EQ(hit.index, 1);
    EXPECT_EQ(hit.low, 30);
    EXPECT_EQ(hit.high, 130);
    EXPECT_EQ(columns.HitAt(1, 130).index, 0) << "a border lies in no column";
    EXPECT_EQ(columns.HitAt(1, 10).index, 0) << "the header column holds no body column";
    EXPECT_EQ(columns.HitAt(1, 400).index, 0);
    s.fColumnVisible(1) = false;
    EXPECT_EQ(columns.HitAt(1, 50).index, 2);
    auto span = columns.SpanOf(1, 3);
    EXPECT_EQ(span.low, 130);
    EXPECT_EQ(span.high, 230);
}

TEST(GridAxis, PageStepCountsTheRowsThatFit) {
    GridStore s;
    SizeNewStore(s, 1, 10);
    GridAxis rows{s.fRowVisible, s.fRowHeight, s.fRowCount, true};
    EXPECT_EQ(rows.PageStep(1, 100), 3);
    EXPECT_EQ(rows.PageStep(0, 100), 1);
    EXPECT_EQ(rows.PageStep(10, 100), 1);
}

namespace {

struct NavCase {
    const char* what;
    bool tabRight;
    int64_t step, column, row;
    NavigationResult result;
    int64_t toColumn, toRow;
};

} // namespace

TEST(GridNavigation, TabAndArrowsFindTheNextEditableCell) {
    GridStore s;
    SizeNewStore(s, 3, 4);
    s.fCellType(1, 2) = 1;
    s.fCellType(2, 3) = 2;
    s.fCellType(3, 4) = 3;
    s.fCellType(3, 1) = 1;
    s.fRowVisible(3) = false;
    const NavCase cases[] = {
        {"down the column", false, 1, 1, 1, NavigationResult::Found, 1, 2},
        {"hidden row skipped, wrap to the next column", false, 1, 1, 2, NavigationResult::Found, 3, 1},
        {"last cell wraps to column 1 from row 1", false, 1, 3, 4, NavigationResult::Found, 1, 2},
        {"up past row 1 ends", false, -1, 1, 2, NavigationResult::Ended, 1, 0},
        {"along the row, hidden row passed", true, 1, 1, 3, NavigationResult::Found, 3, 4},
        {"along the row wraps to the next row", true, 1, 3, 1, NavigationResult::Found, 1, 2},
    };
    for (const NavCase& k : cases) {
        int64_t c = k.column, r = k.row;
        EXPECT_EQ(grid::FindNextEditableCell(s, k.tabRight, k.step, c, r), k.result) << k.what;
        if (k.result == NavigationResult::Found) {
            EXPECT_EQ(c, k.toColumn) << k.what;
            EXPECT_EQ(r, k.toRow) << k.what;
        }
    }
}

TEST(GridNavigation, AGridWithoutEditableCellsStopsAfterOneCycle) {
    for (bool tabRight : {false, true}) {
        GridStore s;
        SizeNewStore(s, 4, 5);
        for (int64_t r = 1; r <= 5; ++r)
            s.fRowVisible(r) = r == 2;
        int64_t c = 2, r = 3;
        EXPECT_EQ(grid::FindNextEditableCell(s, tabRight, 1, c, r), NavigationResult::Cycled);
        EXPECT_EQ(c, 2);
        EXPECT_EQ(r, 3);
    }
}
