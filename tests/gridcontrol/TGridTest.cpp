/*
 * Tests of the grid engine, each driving the fixture's host through the engine's fields, its mouse
 * and key entry points or the control wrapped around it. Results are read back from the engine's
 * fields, the host's scroll bars and editor controls, the system clipboard and the host's recorded
 * events. Redraws are detected by comparing the drawn shape group before and after a call. One
 * test builds a second host to compare two sort paths on identical data. The last test uses a
 * control that was never initialised.
 */
#include "framework/core/Clipboard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/shapes/Group2D.h"
#include "tests/gridcontrol/GridHostFixture.h"

#include <cstdint>
#include <random>

// The fixture's grid has 3 columns and 5 rows. The row bar's maximum is the row count minus one,
// and the last cell already carries the default font.
TEST_F(GridHostTest, InitSizesTheGridAndResetsTheBars) {
    TGrid& g = Grid();
    EXPECT_EQ(g.fColumnCount, 3);
    EXPECT_EQ(g.fRowCount, 5);
    EXPECT_EQ(g.fCellTextFont(3, 5), fw::Text("Monaco"));
    EXPECT_EQ(host->RowBar().Maximum(), 4);
    EXPECT_EQ(host->RowBar().PageStep(), 10);
    EXPECT_EQ(host->ColumnBar().PageStep(), 1);
    EXPECT_FALSE(host->EditField().Visible());
    g.fSelectedColumn = g.fSelectedRow = 2;
    // A redraw replaces the shape group, so an unchanged group means nothing was drawn.
    auto before = g.fObjects;
    g.SetSize(3, 5);
    EXPECT_EQ(g.fObjects, before) << "same counts: no redraw";
    EXPECT_EQ(g.fSelectedRow, 2);
    // New counts redraw and clear the selection. A negative count then throws and leaves both
    // counts as they were.
    g.SetSize(5, 5);
    EXPECT_NE(g.fObjects, before);
    EXPECT_EQ(g.fSelectedRow, 0);
    EXPECT_THROW(Control().SetColumnCount(-1), std::out_of_range);
    EXPECT_EQ(g.fColumnCount, 5);
}

TEST_F(GridHostTest, PointsSelectCellsAndHeadersRaiseTheirClicks) {
    TGrid& g = Grid();
    g.fFixedHeaderRow = g.fFixedHeaderColumn = true;
    g.fColumnWidth(0) = 30;
    g.fRowHeight(0) = 30;
    g.fColumnWidth(1) = g.fColumnWidth(2) = 100;
    // With a 30 px header column and row, column 1 spans x 30 to 130 and row 1 spans y 30 to 50.
    // So (50, 40) lands in cell (1, 1) with exactly those edges.
    g.SetSelection(50, 40);
    EXPECT_EQ(g.fSelectedColumn, 1);
    EXPECT_EQ(g.fSelectedRow, 1);
    EXPECT_EQ(g.fSelectionLeft, 30);
    EXPECT_EQ(g.fSelectionRight, 130);
    EXPECT_EQ(g.fSelectionTop, 30);
    EXPECT_EQ(g.fSelectionBottom, 50);
    // x 130 lies on the border between columns 1 and 2, and the test expects no column to be
    // selected there.
    g.SetSelection(130, 40);
    EXPECT_EQ(g.fSelectedColumn, 0);
    EXPECT_EQ(g.fSelectionRight, 0);
    // (150, 10) is inside the header row over column 2. (10, 60) is inside the header column
    // beside row 2, which spans y 50 to 70.
    g.SetSelection(150, 10);
    EXPECT_TRUE(Saw("HeaderRowClick 2"));
    g.SetSelection(10, 60);
    EXPECT_TRUE(Saw("HeaderColumnClick 2"));
    const size_t seen = host->events.size();
    g.SetSelection(10, 10);
    EXPECT_EQ(host->events.size(), seen) << "the corner raises nothing";
}

TEST_F(GridHostTest, TheEditFieldOpensOverItsCellAndCommitsChanges) {
    TGrid& g = Grid();
    g.fCellType(1, 1) = 1;
    g.fCellValue(1, 1) = "abc";
    g.fRowHeight(1) = 40;
    Control().SetSelectionColumnRow(1, 1);
    fw::TextField& field = host->EditField();
    EXPECT_TRUE(field.Visible());
    EXPECT_EQ(field.GetText(), fw::Text("abc"));
    // The field is centred vertically in the 40 px row, below a 2 px offset from the grid's top.
    EXPECT_EQ(field.Top(), GridHostWindow::kGridTop + 2 + (40 - field.Height()) / 2);
    field.SetText("Abc");
    // Committing stores the new text and hides the field.
    g.SaveSelection();
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("Abc"));
    EXPECT_FALSE(Saw("CellChanged 1,1")) << "a change of case alone is not reported";
    EXPECT_FALSE(field.Visible());
    // Reopening the editor before the second edit makes ControlChanged act on a shown field.
    g.ShowSelection();
    field.SetText("abd");
    g.ControlChanged();
    EXPECT_EQ(Count("CellChanged 1,1"), 2) << "the commit's report, then its own";
    g.SaveSelection();
    EXPECT_EQ(Count("CellChanged 1,1"), 2) << "a second commit does nothing";
}

TEST_F(GridHostTest, PopupOpensWithTheMatchingRow) {
    TGrid& g = Grid();
    g.fCellType(2, 2) = 2;
    g.fCellChoices(2, 2) = "red,green,blue";
    g.fCellValue(2, 2) = "GREEN";
    // The value matches its choice regardless of letter case, so "GREEN" selects index 1 of the
    // three choices.
    Control().SetSelectionColumnRow(2, 2);
    EXPECT_EQ(host->Popup().ListCount(), 3);
    EXPECT_EQ(host->Popup().ListIndex(), 1);
    g.fCellEnabled(1, 1) = false;
    g.fCellType(1, 1) = 1;
    // The selection still moves onto the disabled cell.
    Control().SetSelectionColumnRow(1, 1);
    EXPECT_EQ(g.fSelectedColumn, 1);
    EXPECT_FALSE(host->EditField().Visible()) << "a disabled cell opens no editor";
}

TEST_F(GridHostTest, TabMovesToTheNextEditableCellAndStopsAfterOneCycle) {
    TGrid& g = Grid();
    Control().SetSelectionColumnRow(2, 3);
    // Chr(9) is Tab. With no editable cell anywhere, the key is still reported as handled.
    EXPECT_TRUE(Control().KeyDown(fw::Text::Chr(9)));
    EXPECT_EQ(g.fSelectedColumn, 2) << "no editable cell: the start stays selected";
    EXPECT_EQ(g.fSelectedRow, 3);
    g.fCellType(3, 5) = 1;
    g.fCellType(1, 2) = 1;
    Control().SetSelectionColumnRow(3, 5);
    // From (3, 5), the last cell, Tab wraps to the first editable cell in reading order, which is
    // (1, 2).
    Control().KeyDown(fw::Text::Chr(9));
    EXPECT_EQ(g.fSelectedColumn, 1);
    EXPECT_EQ(g.fSelectedRow, 2);
    EXPECT_TRUE(Control().KeyDown(fw::Text::Chr(30)));
    EXPECT_EQ(g.fSelectedRow, 0) << "up past row 1 clears the selection";
    // Return is consumed even with nothing selected, while a plain letter is not.
    EXPECT_TRUE(Control().KeyDown(fw::Text::Chr(13))) << "Return with nothing selected";
    EXPECT_FALSE(Control().KeyDown("a"));
}

TEST_F(GridHostTest, OutOfRangeSelectionsAreRejectedBeforeAnythingIsStored) {
    TGrid& g = Grid();
    Control().SetSelectionColumnRow(2, 2);
    // Column 9 exceeds the 3 columns and row -1 is negative, so both calls are ignored whole. The
    // column is not taken from the first call and the row from the second.
    Control().SetSelectionColumnRow(9, 2);
    Control().SetSelectionColumnRow(2, -1);
    EXPECT_EQ(g.fSelectedColumn, 2);
    EXPECT_EQ(g.fSelectedRow, 2);
    Control().SetSelectionColumnRow(0, 0);
    EXPECT_EQ(g.fSelectedRow, 0);
}

TEST_F(GridHostTest, RowsMoveWithTheirSelectionAndDeleteByExchanges) {
    TGrid& g = Grid();
    g.fRowHeight(1) = 40;
    g.fCellValue(1, 2) = "two";
    g.fRowVisible(2) = false;
    Control().SetSelectionColumnRow(1, 2);
    // Swapping rows 2 and 5 carries the cell values, the hidden flag and the selection to the
    // other position.
    g.SwitchRows(2, 5, false);
    EXPECT_EQ(g.fSelectedRow, 5);
    EXPECT_EQ(g.fCellValue(1, 5), fw::Text("two"));
    EXPECT_FALSE(g.fRowVisible(5));
    EXPECT_TRUE(g.fRowVisible(2));
    g.SwitchRows(1, 2, false);
    EXPECT_EQ(g.fRowHeight(1), 40) << "heights stay with the position";
    g.fRowVisible(5) = true;
    // Passing true as the third argument updates the bars. Four rows stay visible, giving a
    // maximum of 3, and the selection is cleared.
    g.SetRowVisible(3, false, true);
    EXPECT_EQ(host->RowBar().Maximum(), 3);
    EXPECT_EQ(g.fSelectedRow, 0);
    // This removes rows 2 and 3, so "two", formerly in row 5, ends up in row 3.
    g.RowDeleteRange(2, 2);
    EXPECT_EQ(g.fRowCount, 3);
    EXPECT_EQ(g.fCellValue(1, 3), fw::Text("two"));
    const int64_t rows = g.fRowCount;
    // Each of these deletions is ignored: row 0, a row past the end, a negative count, a count or
    // start near INT64_MAX, and a huge column range.
    g.RowDelete(0);
    g.RowDelete(rows + 1);
    g.RowDeleteRange(1, -3);
    g.RowDeleteRange(2, INT64_MAX);
    g.RowDeleteRange(INT64_MAX, 1);
    g.ColumnDeleteRange(2, INT64_MAX);
    EXPECT_EQ(g.fRowCount, rows);
    EXPECT_EQ(g.fColumnCount, 3);
}

// The first shown row and the visible count come from the prefix counts; they must agree
// with a plain scan of the flags through hides, shows, deletions and new rows.
TEST_F(GridHostTest, HiddenRowsAndColumnsAgreeWithAPlainCount) {
    TGrid& g = Grid();
    // Fixed seeds make every failing step reproducible.
    std::mt19937 random(11);
    g.SetSize(4, 40);
    for (int step = 0; step < 400; ++step) {
        const int64_t rows = g.fRowCount, columns = g.fColumnCount;
        switch (random() % 6) {
        case 0:
            // A deletion of 1 to 3 rows starting from a random existing row.
            g.RowDeleteRange(1 + random() % rows, 1 + random() % 3);
            break;
        case 1:
            // Growth by up to 1 column and 3 rows at a time.
            g.SetSize(columns + random() % 2, rows + random() % 4);
            break;
        case 2:
            g.SetColumnVisible(1 + random() % columns, random() % 2, false);
            break;
        default:
            // Half of the steps toggle a row, and a row is made visible in one of three of them.
            g.SetRowVisible(1 + random() % rows, random() % 3 == 0, false);
        }
        int64_t shownColumns = 0;
        std::vector<int64_t> nth; // the visible rows in order
        for (int64_t r = 1; r <= g.fRowCount; ++r)
            if (g.fRowVisible(r)) nth.push_back(r);
        for (int64_t c = 1; c <= g.fColumnCount; ++c)
            shownColumns += g.fColumnVisible(c) ? 1 : 0;
        const int64_t shownRows = static_cast<int64_t>(nth.size());
        ASSERT_EQ(g.VisibleRowCount(), shownRows) << step;
        ASSERT_EQ(g.VisibleColumnCount(), shownColumns) << step;
        ASSERT_EQ(host->RowBar().Maximum(), shownRows - 1) << step << ": the bar spans the visible rows";
        for (int64_t value = -1; value <= shownRows; ++value) {
            // Bar value v asks for the (v+1)-th visible row. Values below 0 give the first visible
            // row, and values past the last visible row give the row count. For example, with
            // visible rows {2, 5, 7}, value 1 gives 5 and value 3 gives fRowCount.
            const int64_t n = std::max<int64_t>(value + 1, 1); // the n-th visible row comes first
            const int64_t expected = n <= shownRows ? nth[size_t(n - 1)] : g.fRowCount;
            ASSERT_EQ((grid::GridAxis{g.fRowVisible, g.fRowHeight, g.fRowCount, false}.FirstShown(&value)),
                      expected)
                << step << ", bar value " << value;
        }
    }
    // Hiding every row leaves the row bar an empty range: maximum -1.
    for (int64_t r = 1; r <= g.fRowCount; ++r)
        g.SetRowVisible(r, false, false);
    EXPECT_EQ(host->RowBar().Maximum(), -1);
    EXPECT_EQ(host->RowBar().Value(), 0);
}

// Both engines get the same random data. The one with fExchangeSortOnly set sorts only by
// exchanges, and the other must end with the same selected row, visibility flags and selection
// edge.
TEST_F(GridHostTest, FastSortKeepsTheSelectionWhereTheExchangesPutIt) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        auto other = std::make_shared<GridHostWindow>();
        other->SetVisible(false);
        other->Build();
        TGrid& fast = Grid();
        TGrid& slow = *other->Grid().fGrid;
        const int64_t rows = 2 + random() % 12;
        fast.SetSize(3, rows);
        slow.SetSize(3, rows);
        for (int64_t r = 1; r <= rows; ++r) {
            // Only three distinct letters are used, so equal keys are frequent and the order of
            // ties matters.
            const std::string v(1, char('a' + random() % 3));
            fast.fCellValue(2, r) = slow.fCellValue(2, r) = v;
            fast.fRowVisible(r) = slow.fRowVisible(r) = random() % 4 != 0;
        }
        const int64_t selected = 1 + random() % rows;
        fast.fSelectedColumn = slow.fSelectedColumn = 1;
        fast.fSelectedRow = slow.fSelectedRow = selected;
        fast.fSelectionTop = slow.fSelectionTop = -1; // kept when nothing moves
        slow.fExchangeSortOnly = true;
        fast.SortRowsByColumn(2);
        slow.SortRowsByColumn(2);
        ASSERT_EQ(fast.fSelectedRow, slow.fSelectedRow) << round;
        for (int64_t r = 1; r <= rows; ++r)
            ASSERT_EQ(fast.fRowVisible(r), slow.fRowVisible(r)) << round;
        ASSERT_EQ(fast.fSelectionTop, slow.fSelectionTop) << round << " row " << fast.fSelectedRow;
    }
}

TEST_F(GridHostTest, CustomSortWithoutAHandlerMovesNothing) {
    TGrid& g = Grid();
    g.fCellValue(1, 1) = "b";
    g.fCellValue(1, 2) = "a";
    // With custom sorting on and no handler, no rows move.
    g.fSortCustomEnabled = true;
    auto before = g.fObjects;
    g.SortRowsByColumn(1);
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("b"));
    EXPECT_NE(g.fObjects, before) << "still redrawn once";
}

TEST_F(GridHostTest, RangesGoThroughTheSystemClipboardAndBack) {
    TGrid& g = Grid();
    g.fCellValue(1, 1) = "a";
    g.fCellValue(2, 1) = "b";
    g.fCellValue(1, 2) = "c";
    g.fCellValue(2, 2) = "ü";
    // Cells are joined by the delimiter and rows by "\n". Non-ASCII text survives the round trip.
    g.CellCopyRange(1, 1, 2, 2, "\t", true);
    EXPECT_EQ(fw::Clipboard().GetText(), fw::Text("a\tb\nc\tü"));
    // Pasting the 2 by 2 block into a 2 by 3 range fills rows 3 and 4. The third row, with no
    // source line, gets empty texts.
    g.CellPasteRange(2, 3, 3, 5, "\t", true);
    EXPECT_EQ(g.fCellValue(2, 3), fw::Text("a"));
    EXPECT_EQ(g.fCellValue(3, 4), fw::Text("ü"));
    EXPECT_EQ(g.fCellValue(2, 5), fw::Text("")) << "a short paste fills empty texts";
    fw::Clipboard().SetText("x\r\ny");
    g.CellPasteRange(1, 1, 1, 2, ",", true);
    EXPECT_EQ(g.fCellValue(1, 2), fw::Text("y")) << "CR LF is one line break";
}

TEST_F(GridHostTest, RangeClipboardCountMismatchShowsTheMessage) {
    fw::RecordingPresenter recorder;
    TGrid& g = Grid();
    g.fMultiCellLeft = g.fMultiCellTop = 1;
    g.fMultiCellRight = g.fMultiCellBottom = 2;
    // A 2 by 2 range needs exactly 4 values. With 3 values nothing is stored and the message
    // appears once.
    g.RangePutWithDelimiter(",", "1,2,3");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0],
              fw::Text("Number of values in clipboard does not match selected cell range."));
    // Values are filled row by row, so the fourth lands in the bottom-right cell (2, 2).
    g.RangePutWithDelimiter(",", "1,2,3,4");
    EXPECT_EQ(g.fCellValue(2, 2), fw::Text("4"));
}

TEST_F(GridHostTest, CheckboxClicksMeasureTheCellsOwnTextAndStopWhereDrawingStops) {
    TGrid& g = Grid();
    g.fVerticalCheckboxRadioList = true;
    g.fCellType(1, 1) = 4;
    g.fCellChoices(1, 1) = "Red,Green,Blue";
    g.fRowHeight(1) = 40;
    // Clicks toggle choices, and the value lists checked items in click order rather than choice
    // order.
    g.SetSelection(10, 25); // the second slot
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("Green"));
    EXPECT_TRUE(Saw("CellChanged 1,1"));
    g.SetSelection(10, 7);
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("Green,Red"));
    g.SetSelection(10, 38); // the third item is not drawn in a 40-pixel cell
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("Green,Red"));
}

TEST_F(GridHostTest, SlidersFollowTheDragAndEmptyRangesStayAtTheStart) {
    TGrid& g = Grid();
    g.fColumnWidth(1) = 112;
    g.fCellType(1, 1) = 6;
    g.fCellChoices(1, 1) = "0,100";
    g.SetSelection(50, 10);
    // Across the 112 px column the range 0 to 100 maps x 3 to 0, 56 to 50, 57 to 51 and 110 to
    // 100.
    for (auto [x, value] : {std::pair{3, "0"}, {56, "50"}, {57, "51"}, {110, "100"}}) {
        g.CheckSlider(x, 10);
        EXPECT_EQ(g.fCellValue(1, 1), fw::Text(value)) << x;
    }
    // An empty range pins the value to its start, and drawing it must not throw.
    g.fCellChoices(1, 1) = "5,5";
    g.CheckSlider(57, 10);
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("5"));
    EXPECT_NO_THROW(g.Draw(true));
}

TEST_F(GridHostTest, ColumnBordersResizeWithinTheirLimits) {
    TGrid& g = Grid();
    g.fColumnWidthSizeable(1) = true;
    // Column 1 ends at x 80. A press 4 px inside its border grabs it and at once sets the width to
    // the press point.
    g.MouseDown(76, 5);
    EXPECT_EQ(g.fResizeColumn, 1);
    EXPECT_EQ(g.fColumnWidth(1), 76);
    // Dragging clamps the width between 20 and 500 px.
    g.MouseDrag(-300, 5);
    EXPECT_EQ(g.fColumnWidth(1), 20);
    g.MouseDrag(1000, 5);
    EXPECT_EQ(g.fColumnWidth(1), 500);
    g.MouseUp(1000, 5);
    EXPECT_EQ(g.fResizeColumn, 0);
    g.MouseDown(75, 5);
    EXPECT_EQ(g.fResizeColumn, 0) << "5 pixels away grabs nothing";
}

TEST_F(GridHostTest, MultiCellDragOutsideTheCellsKeepsTheLastRectangle) {
    TGrid& g = Grid();
    Control().SetMultiCellSelection(true);
    // With 80 by 20 cells, (100, 50) is column 2, row 3 and (200, 10) is column 3, row 1. The
    // range is normalised so that left ≤ right and top ≤ bottom.
    g.MouseDown(100, 50); // cell (2, 3)
    g.MouseDrag(200, 10); // cell (3, 1)
    EXPECT_EQ(g.fMultiCellLeft, 2);
    EXPECT_EQ(g.fMultiCellRight, 3);
    EXPECT_EQ(g.fMultiCellTop, 1);
    EXPECT_EQ(g.fMultiCellBottom, 3);
    // Releasing outside every cell keeps the rectangle from the last drag.
    g.MouseUp(-5, -5);
    EXPECT_EQ(g.fMultiCellLeft, 2) << "no header cell joins the range";
    EXPECT_EQ(g.fMultiCellTop, 1);
}

TEST_F(GridHostTest, EmptyGridsDrawScrollAndSort) {
    TGrid& g = Grid();
    // Zero columns, zero rows, or both, each with both headers shown, must survive drawing,
    // sorting, scrolling and clicks.
    for (auto [c, r] : {std::pair<int64_t, int64_t>{0, 0}, {0, 4}, {4, 0}}) {
        g.SetSize(c, r);
        g.fFixedHeaderRow = g.fFixedHeaderColumn = true;
        EXPECT_NO_THROW(g.Draw(true));
        EXPECT_NO_THROW(g.SortRowsByColumn(0));
        EXPECT_NO_THROW(g.SortColumnsByRow(0));
        EXPECT_NO_THROW(g.ScrollbarYChanged());
        EXPECT_NO_THROW(g.MouseDown(5, 5));
        EXPECT_NO_THROW(g.MouseUp(5, 5));
    }
}

TEST(ZuGridWithoutEngine, AnswersZeroAndDoesNothing) {
    // Before Init, queries answer zero, empty or null and setters do nothing. Init rejects null
    // scroll bars with an exception.
    ZuGrid grid;
    EXPECT_EQ(grid.ColumnCount(), 0);
    EXPECT_EQ(grid.VisibleRowCount(), 0);
    EXPECT_EQ(grid.RowWithValue(1, "x", 0), 0);
    EXPECT_TRUE(grid.RangeGetWithDelimiter(",").IsEmpty());
    EXPECT_EQ(grid.XScroller(), nullptr);
    EXPECT_FALSE(grid.Event_MouseDown(5, 5));
    grid.SetColumnWidth(1, 50);
    grid.SortRowsByColumn(1);
    EXPECT_THROW(grid.Init(nullptr, nullptr, 1, 1, true, 10, 10, nullptr, nullptr, nullptr),
                 fw::NilObjectException);
}
