#include "grid/engine/GridAxis.h"
#include "grid/engine/GridNavigation.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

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
    auto hit = columns.HitAt(1, 50, 600);
    EXPECT_EQ(hit.index, 1);
    EXPECT_EQ(hit.low, 30);
    EXPECT_EQ(hit.high, 130);
    EXPECT_EQ(columns.HitAt(1, 130, 600).index, 0) << "a border lies in no column";
    EXPECT_EQ(columns.HitAt(1, 10, 600).index, 0) << "the header column holds no body column";
    EXPECT_EQ(columns.HitAt(1, 400, 600).index, 0);
    s.fColumnVisible(1) = false;
    EXPECT_EQ(columns.HitAt(1, 50, 600).index, 2);
    auto span = columns.SpanOf(1, 3);
    EXPECT_EQ(span.low, 130);
    EXPECT_EQ(span.high, 230);
}

// A point finds the column under it, and the border near it, among the columns shown up to
// the point and the canvas's far edge (300 here): a point past the edge (a drag out of the
// canvas) still finds its own. A column starting past both ends the walk as it ends the
// drawing, so a later one that a negative width brings back over the point is not found,
// where one before the edge is (the last one drawn over the point).
TEST(GridAxis, HitsAndBordersAreFoundAmongTheColumnsShownUpToThePointAndTheEdge) {
    GridStore s;
    SizeNewStore(s, 8, 1);
    for (int64_t c = 0; c <= 8; ++c) {
        s.fColumnWidth(c) = 100;
        s.fColumnWidthSizeable(c) = true;
    }
    GridAxis columns{s.fColumnVisible, s.fColumnWidth, s.fColumnCount, false};
    EXPECT_EQ(columns.HitAt(1, 350, 300).index, 4);
    EXPECT_EQ(columns.BorderNear(1, 302, 300, s.fColumnWidthSizeable).index, 3);
    EXPECT_EQ(columns.BorderNear(1, 302, 300, s.fColumnWidthSizeable).high, 300);
    EXPECT_EQ(columns.BorderNear(1, 396, 300, s.fColumnWidthSizeable).index, 4);
    EXPECT_EQ(columns.BorderNear(1, 395, 300, s.fColumnWidthSizeable).index, 0) << "5 pixels away";
    s.fColumnWidthSizeable(4) = false;
    EXPECT_EQ(columns.BorderNear(1, 398, 300, s.fColumnWidthSizeable).index, 0);
    EXPECT_EQ(columns.BorderNear(2, 198, 300, s.fColumnWidthSizeable).index, 3)
        << "from the left column shown";
    s.fColumnWidth(2) = -150; // column 3 then lies over column 1
    EXPECT_EQ(columns.HitAt(1, 20, 300).index, 3);
    s.fColumnWidth(2) = 100;
    s.fColumnWidth(5) = -390; // column 5 starts at 400, past the edge; column 6 would hold 20
    EXPECT_EQ(columns.HitAt(1, 20, 300).index, 1);
    EXPECT_EQ(columns.HitAt(1, 20, 1000).index, 6) << "on a canvas wide enough to draw it";
}

// Rows of no size take no room, as hidden ones do: a run of them is one step of a walk
// (the last of the run standing for it), so a walk costs the rows that take room, and the
// hits, borders, spans and page steps are those a walk over every row finds.
TEST(GridAxis, ARunOfRowsOfNoSizeIsOneStep) {
    constexpr int64_t kRows = 100000;
    GridStore s;
    SizeNewStore(s, 1, kRows);
    for (int64_t r = 1; r < kRows; ++r) {
        s.fRowHeight(r) = 0;
        s.fRowHeightSizeable(r) = true;
    }
    s.fRowVisible(kRows - 1) = false; // the run's last shown row is then kRows - 2
    s.fRowVisible(10) = false;
    GridAxis rows{s.fRowVisible, s.fRowHeight, s.fRowCount, false};
    std::vector<GridAxis::Hit> steps;
    rows.ForEachShown(1, 300, [&](int64_t i, int64_t low, int64_t high) { steps.push_back({i, low, high}); });
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].index, kRows - 2);
    EXPECT_EQ(steps[1].index, kRows);
    EXPECT_EQ(steps[1].high, 20);
    EXPECT_EQ(rows.HitAt(1, 10, 300).index, kRows);
    EXPECT_EQ(rows.BorderNear(1, 2, 300, s.fRowHeightSizeable).index, kRows - 2);
    const GridAxis::Hit middle = rows.SpanOf(1, kRows / 2), last = rows.SpanOf(1, kRows);
    EXPECT_EQ(middle.low, 0);
    EXPECT_EQ(middle.high, 0);
    EXPECT_EQ(last.low, 0);
    EXPECT_EQ(last.high, 20);
    EXPECT_EQ(rows.PageStep(1, 300), kRows - 3) << "every shown row fits, less one";
    EXPECT_EQ(rows.PageStep(1, 10), kRows - 3)
        << "the rows of no size and the one row that reaches the length";
    s.fRowHeight(kRows / 2) = 7; // a row taking room again splits the run
    EXPECT_EQ(rows.HitAt(1, 3, 300).index, kRows / 2);
    EXPECT_EQ(rows.HitAt(1, 10, 300).index, kRows);
    EXPECT_EQ(rows.SpanOf(1, kRows).low, 7);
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

// Rows 2 to 4 take no height and lie on the border below row 1, each sizeable or not, row 3
// shown or hidden. The border at y = 20 grabs the last sizeable one shown: the only way left
// to give it height again.
TEST(GridAxis, TheBorderOfARunOfNoSizeGrabsItsLastSizeableLine) {
    struct Case {
        bool sizeable2, sizeable3, sizeable4, shown3;
        int64_t grabbed;
    };
    for (const Case k : {Case{true, false, false, true, 2}, Case{false, true, false, true, 3},
                         Case{true, true, true, true, 4}, Case{false, false, false, true, 0},
                         Case{true, true, false, false, 2}, Case{false, true, false, false, 0}}) {
        GridStore s;
        SizeNewStore(s, 1, 5);
        for (int64_t r = 1; r <= 5; ++r)
            s.fRowHeight(r) = r >= 2 && r <= 4 ? 0 : 20;
        s.fRowHeightSizeable(2) = k.sizeable2;
        s.fRowHeightSizeable(3) = k.sizeable3;
        s.fRowHeightSizeable(4) = k.sizeable4;
        s.fRowVisible(3) = k.shown3;
        GridAxis rows{s.fRowVisible, s.fRowHeight, s.fRowCount, false};
        EXPECT_EQ(rows.BorderNear(1, 20, 300, s.fRowHeightSizeable).index, k.grabbed)
            << "sizeable " << k.sizeable2 << k.sizeable3 << k.sizeable4 << ", row 3 shown " << k.shown3;
    }
}
