#include "framework/core/Keyboard.h"
#include "framework/core/shapes/Group2D.h"
#include "tests/gridcontrol/GridHostFixture.h"

#include <string>

TEST_F(GridHostTest, PropertySettersRedrawOnlyOnChange) {
    ZuGrid& z = Control();
    auto drawn = Grid().fObjects;
    z.SetFixedHeaderRow(true);
    EXPECT_NE(Grid().fObjects, drawn);
    drawn = Grid().fObjects;
    z.SetFixedHeaderRow(true);
    EXPECT_EQ(Grid().fObjects, drawn) << "the same value draws nothing";
    z.SetColumnVisible(2, true);
    EXPECT_EQ(Grid().fObjects, drawn);
    z.SetColumnWidth(1, 200);
    EXPECT_EQ(Grid().fObjects, drawn) << "plain setters only store";
    EXPECT_EQ(z.ColumnWidth(1), 200);
    EXPECT_THROW(z.ColumnWidth(4), std::out_of_range);
}

TEST_F(GridHostTest, MultiCellModeCommitsTheEditorAndClearsTheSelection) {
    TGrid& g = Grid();
    g.fCellType(1, 1) = 1;
    Control().SetSelectionColumnRow(1, 1);
    host->EditField().SetText("typed");
    Control().SetMultiCellSelection(true);
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("typed"));
    EXPECT_EQ(Control().SelectedRow(), 0);
}

TEST_F(GridHostTest, ExternalDataCellsGoThroughTheHost) {
    TGrid& g = Grid();
    g.fCellType(1, 1) = 1;
    g.fCellValue(1, 1) = "stored";
    Control().SetCellExternalData(1, 1, true);
    host->external.push_back("from host");
    EXPECT_EQ(Control().CellValue(1, 1), fw::Text("from host"));
    Control().SetSelectionColumnRow(1, 1);
    EXPECT_EQ(host->EditField().GetText(), fw::Text("from host"));
    g.SaveSelection();
    EXPECT_FALSE(Saw("WriteCellValue 1,1 from host")) << "a visit writes nothing";
    Control().SetSelectionColumnRow(1, 2);
    Control().SetSelectionColumnRow(1, 1);
    host->EditField().SetText("From host");
    g.SaveSelection();
    EXPECT_TRUE(Saw("WriteCellValue 1,1 From host")) << "an edit is written";
    EXPECT_FALSE(Saw("CellChanged 1,1")) << "a change of letter case alone is not reported";
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("stored"));
    Control().SetCellExternalData(1, 1, false);
    EXPECT_EQ(Control().CellValue(1, 1), fw::Text("stored"));
}

TEST_F(GridHostTest, ComboCellsOpenTheTextFieldLeftOfTheirArrowInComboOrEditMode) {
    TGrid& g = Grid();
    g.fCellType(1, 1) = 3;
    g.fCellChoices(1, 1) = "one,two";
    Control().SetComboboxOrEditField(true);
    g.SetSelection(80 - 21, 10);
    g.ShowSelection();
    EXPECT_TRUE(host->EditField().Visible());
    EXPECT_FALSE(host->Combo().Visible());
    host->EditField().SetText("typed");
    g.SaveSelection();
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("typed"));
    g.SetSelection(80 - 20, 10);
    g.ShowSelection();
    EXPECT_TRUE(host->Combo().Visible());
}

TEST_F(GridHostTest, ReleasesAtOnePointWithinTheIntervalAreDoubleClicks) {
    TGrid& g = Grid();
    Control().Event_MouseDown(100, 30);
    Control().Event_MouseUp(100, 30);
    Control().Event_MouseDown(100, 30);
    Control().Event_MouseUp(100, 30);
    EXPECT_TRUE(Saw("CellClick 2,2"));
    EXPECT_TRUE(Saw("CellDoubleClick 2,2"));
    g.fLastTicks -= 30; // the interval has passed
    Control().Event_MouseDown(100, 30);
    Control().Event_MouseUp(100, 30);
    EXPECT_EQ(Count("CellClick 2,2"), 2);
    Control().Event_MouseDown(10, 200); // below every row
    Control().Event_MouseUp(10, 200);
    EXPECT_TRUE(Saw("CellClick 0,0"));
}

TEST_F(GridHostTest, RangeSelectionRecordsTheLastCellAndOutlinesTheRange) {
    TGrid& g = Grid();
    Control().SetRangeSelection(true);
    Control().Event_MouseDown(10, 10);
    Control().Event_MouseUp(10, 10);
    g.SetSelectionRange(170, 50);
    EXPECT_EQ(Control().SelectedColumnLast(), 3);
    EXPECT_EQ(Control().SelectedRowLast(), 3);
    EXPECT_EQ(Control().SelectionRightLast(), 240);
    const size_t shapes = g.fObjects->Count();
    g.SetSelectionRange(170, 500); // below the rows: the row keeps the selected cell's edges
    EXPECT_EQ(Control().SelectedRowLast(), 0);
    EXPECT_EQ(Control().SelectionTopLast(), 0);
    EXPECT_EQ(g.fObjects->Count(), shapes + 4) << "four red lines";
}

// A count whose store could not be held fails with the grid's out-of-bounds error before
// anything changes: cells, counts, selection, scroll bars and drawing stay as they were.
TEST_F(GridHostTest, CountsTheGridCannotHoldAreRefusedWithTheGridAsItWas) {
    ZuGrid& z = Control();
    TGrid& g = Grid();
    g.fCellValue(3, 5) = "kept";
    z.SetSelectionColumnRow(2, 3);
    const auto drawn = g.fObjects;
    const int rowBarMaximum = host->RowBar().Maximum(), columnBarMaximum = host->ColumnBar().Maximum();
    for (void (ZuGrid::*setCount)(int64_t) : {&ZuGrid::SetRowCount, &ZuGrid::SetColumnCount}) {
        EXPECT_THROW((z.*setCount)(3000000000), grid::OutOfBoundsException);
        EXPECT_EQ(z.ColumnCount(), 3);
        EXPECT_EQ(z.RowCount(), 5);
        EXPECT_EQ(g.fCellValue(3, 5), fw::Text("kept"));
        EXPECT_EQ(g.fSelectedColumn, 2);
        EXPECT_EQ(g.fSelectedRow, 3);
        EXPECT_EQ(host->RowBar().Maximum(), rowBarMaximum);
        EXPECT_EQ(host->ColumnBar().Maximum(), columnBarMaximum);
        EXPECT_EQ(g.fObjects, drawn) << "nothing redrawn";
    }
    EXPECT_THROW(z.Init(&host->ColumnBar(), &host->RowBar(), 3, 3000000000, true, 80, 20, &host->EditField(),
                        &host->Popup(), &host->Combo()),
                 grid::OutOfBoundsException);
    EXPECT_EQ(z.RowCount(), 5);
    EXPECT_EQ(g.fSelectedRow, 3);
    z.SetRowCount(6);
    EXPECT_EQ(z.RowCount(), 6) << "a count that fits is taken afterwards";
}

// A range's last cell reaching past the canvas's bottom edge comes first into view; the rows
// hidden above it take no place on the bar.
TEST_F(GridHostTest, ARangeCellPastTheEdgeComesFirstIntoViewPastHiddenRows) {
    TGrid& g = Grid();
    ZuGrid& z = Control();
    z.SetRowCount(400);
    for (int64_t r = 1; r <= 400; ++r)
        z.SetRowHeight(r, 35);
    for (int64_t r = 1; r <= 5; ++r)
        z.SetRowVisible(r, false, false);
    g.SetRangeSelection(170, 290); // the ninth row shown, row 14, reaches past the edge at 300
    ASSERT_EQ(g.fRangeRow, 14);
    int64_t top = 0, left = 0;
    g.TopRowLeftColumn(top, left);
    EXPECT_EQ(top, 14);
}

// Row 3 or column 3 of a 600 by 300 grid of edit fields made as large as the view or larger:
// the cell selected by program or by a key stays selected with its top left shown first
// (its line first unless it fits where it is), its editor on the canvas; with the bar one
// line back a cell larger than the view stays while one that fits no longer lies wholly in
// view and goes, as does every cell once its line is scrolled off.
TEST_F(GridHostTest, ACellLargerThanTheViewStaysSelectedWithItsTopLeftShown) {
    const struct {
        bool row;
        int64_t size, bar;
        bool keptOneLineBack;
    } cases[] = {{true, 160, 0, true},  {true, 300, 2, false}, {true, 301, 2, true},
                 {true, 400, 2, true},  {true, 5000, 2, true}, {false, 600, 2, false},
                 {false, 601, 2, true}, {false, 2000, 2, true}};
    for (const auto& k : cases)
        for (const int64_t key : {int64_t{0}, int64_t{fw::Key::Tab}, int64_t{fw::Key::Down}}) {
            SCOPED_TRACE((k.row ? "row " : "column ") + std::to_string(k.size) + ", key " +
                         std::to_string(key));
            NewHost();
            ZuGrid& z = Control();
            z.SetColumnCount(6);
            z.SetRowCount(9);
            for (int64_t c = 1; c <= 6; ++c)
                z.SetDefaultColumnType(c, 1);
            z.SetDefaults(1, 1);
            if (k.row)
                z.SetRowHeight(3, k.size);
            else
                z.SetColumnWidth(3, k.size);
            fw::ScrollBar& bar = k.row ? host->RowBar() : host->ColumnBar();
            if (key == 0) {
                z.SetSelectionColumnRow(3, 3);
            } else {
                z.SetSelectionColumnRow(3, 2);
                ASSERT_TRUE(z.KeyDown(fw::Text::Chr(static_cast<uint32_t>(key))));
            }
            EXPECT_EQ(z.SelectedColumn(), 3);
            EXPECT_EQ(z.SelectedRow(), 3);
            EXPECT_EQ(bar.Value(), k.bar);
            const fw::TextField& field = host->EditField();
            EXPECT_TRUE(field.Visible());
            EXPECT_GE(field.Left(), GridHostWindow::kGridLeft);
            EXPECT_GE(field.Top(), GridHostWindow::kGridTop);
            EXPECT_LE(field.Left() + field.Width(), GridHostWindow::kGridLeft + GridHostWindow::kGridWidth);
            EXPECT_LE(field.Top() + field.Height(), GridHostWindow::kGridTop + GridHostWindow::kGridHeight);
            if (key != 0) continue;
            Grid().SetRangeSelection(40, 10); // a range's last cell at the view's top left keeps it
            EXPECT_EQ(bar.Value(), k.bar);
            EXPECT_EQ(z.SelectedRow(), 3);
            bar.SetValue(1);
            EXPECT_EQ(z.SelectedRow(), k.keptOneLineBack ? 3 : 0);
            bar.SetValue(3);
            EXPECT_EQ(z.SelectedRow(), 0);
        }
}

// With the header row (20 pixels) and column (80) shown, the view is the room below and
// right of them (280 by 520): a cell larger than it, though smaller than the canvas, stays
// selected with its line first and its popup within the room, and stays with the bar moved
// back a line; a cell exactly the room's size is dropped there, as it no longer lies
// wholly in view.
TEST_F(GridHostTest, WithHeadersShownTheViewIsTheRoomBelowAndRightOfThem) {
    const struct {
        bool row;
        int64_t size;
        bool keptOneLineBack;
    } cases[] = {{true, 290, true}, {true, 280, false}, {false, 530, true}, {false, 520, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE((k.row ? "row " : "column ") + std::to_string(k.size));
        NewHost();
        ZuGrid& z = Control();
        z.SetColumnCount(6);
        z.SetRowCount(9);
        z.SetDefaultColumnType(3, 2);
        z.SetDefaultColumnChoices(3, "a,b");
        z.SetDefaults(1, 1);
        z.SetFixedHeaderRow(true);
        z.SetFixedHeaderColumn(true);
        if (k.row)
            z.SetRowHeight(3, k.size);
        else
            z.SetColumnWidth(3, k.size);
        fw::ScrollBar& bar = k.row ? host->RowBar() : host->ColumnBar();
        z.SetSelectionColumnRow(3, 3);
        EXPECT_EQ(z.SelectedColumn(), 3);
        EXPECT_EQ(z.SelectedRow(), 3);
        EXPECT_EQ(bar.Value(), 2);
        const fw::PopupMenu& popup = host->Popup();
        EXPECT_TRUE(popup.Visible());
        EXPECT_GE(popup.Left(), GridHostWindow::kGridLeft + 80);
        EXPECT_GE(popup.Top(), GridHostWindow::kGridTop + 20);
        EXPECT_LE(popup.Left() + popup.Width(), GridHostWindow::kGridLeft + GridHostWindow::kGridWidth);
        EXPECT_LE(popup.Top() + popup.Height(), GridHostWindow::kGridTop + GridHostWindow::kGridHeight);
        bar.SetValue(1);
        EXPECT_EQ(z.SelectedRow(), k.keptOneLineBack ? 3 : 0);
    }
}
