// An open in-place edit against focus coming back to the grid and hidden columns (host
// calls during an edit are the model test's, EditorModelTest); and range pastes that reach
// past the grid's edge.
#include "framework/core/Clipboard.h"
#include "framework/core/Keyboard.h"
#include "tests/gridcontrol/GridHostFixture.h"

namespace {

// A 3 by 30 grid whose column 2 is edit fields holding "edit <row>".
void FillEditColumn(GridHostWindow& host) {
    ZuGrid& z = host.Grid();
    z.SetRowCount(30);
    z.SetDefaultColumnType(2, 1);
    z.SetDefaults(1, 1);
    for (int64_t r = 1; r <= 30; ++r)
        z.SetCellValue(2, r, "edit " + std::to_string(r));
}

} // namespace

// The press that gives the focus back to the grid comes after the field has the user's
// text: the text is committed, and the old cell's editor is not opened again over it.
TEST_F(GridHostTest, FocusBackFromTheEditorCommitsItsText) {
    FillEditColumn(*host);
    ZuGrid& z = Control();
    z.SetSelectionColumnRow(2, 3);
    host->EditField().SetText("clicked-away");
    Grid().GotFocus();
    EXPECT_EQ(Grid().fCellValue(2, 3), fw::Text("clicked-away"));
    EXPECT_TRUE(Saw("CellChanged 2,3"));
    EXPECT_FALSE(host->EditField().Visible());
    Grid().GotFocus(); // focus from elsewhere with no editor open shows the selection's editor
    EXPECT_TRUE(host->EditField().Visible());
    EXPECT_EQ(host->EditField().GetText(), fw::Text("clicked-away"));
}

TEST_F(GridHostTest, TabAndArrowsPassHiddenColumnsAndRows) {
    FillEditColumn(*host);
    ZuGrid& z = Control();
    z.SetColumnCount(4);
    z.SetDefaultColumnType(3, 2);
    z.SetDefaultColumnChoices(3, "a,b");
    z.SetDefaultColumnType(4, 1);
    z.SetDefaults(3, 1);
    z.SetColumnVisible(3, false);
    z.SetRowVisible(2, false);
    struct Case {
        int64_t column, row, key, wantColumn, wantRow;
    } cases[] = {
        {2, 30, 9, 4, 1}, // Tab down the column wraps past hidden column 3
        {2, 1, 31, 2, 3}, // Down passes hidden row 2
        {2, 3, 30, 2, 1}, // Up passes it too
        {4, 30, 9, 2, 1}, // from the last column back to the first
    };
    for (const Case& k : cases) {
        z.SetSelectionColumnRow(k.column, k.row);
        z.KeyDown(fw::Text::Chr(static_cast<uint32_t>(k.key)));
        EXPECT_EQ(z.SelectedColumn(), k.wantColumn) << k.column << "," << k.row << " key " << k.key;
        EXPECT_EQ(z.SelectedRow(), k.wantRow) << k.column << "," << k.row << " key " << k.key;
    }
    z.SetTabRight(true);
    z.SetSelectionColumnRow(2, 1);
    z.KeyDown(fw::Text::Chr(9));
    EXPECT_EQ(z.SelectedColumn(), 4) << "Tab along the row passes hidden column 3";
    z.SetSelectionColumnRow(3, 5);
    EXPECT_FALSE(host->Popup().Visible()) << "a hidden cell opens no editor";
    EXPECT_FALSE(host->EditField().Visible() || host->Combo().Visible());
}

// A range paste that reaches past the last row or column is refused before any cell
// changes; the copy of such a range leaves the clipboard as it was.
TEST_F(GridHostTest, RangesPastTheEdgeChangeNothing) {
    TGrid& g = Grid(); // 3 columns, 5 rows
    struct Case {
        int64_t c1, r1, c2, r2;
    } cases[] = {{2, 4, 3, 6}, {2, 4, 4, 5}, {3, 5, 4, 6}, {-1, 1, 1, 1}, {1, 0, 1, 1}};
    for (const Case& k : cases) {
        const bool inside = k.c1 >= 0 && k.c2 <= 3 && k.r2 <= 5;
        fw::Clipboard().SetText("p\tq\nr\ts");
        for (int64_t r = 1; r <= 5; ++r)
            for (int64_t c = 1; c <= 3; ++c)
                g.fCellValue(c, r) = "old";
        if (inside) {
            g.CellPasteRange(k.c1, k.r1, k.c2, k.r2, "\t", true);
            EXPECT_EQ(g.fCellValue(1, 1), fw::Text("r")) << "a range from the header row pastes";
            continue;
        }
        EXPECT_THROW(g.CellPasteRange(k.c1, k.r1, k.c2, k.r2, "\t", true), grid::OutOfBoundsException);
        for (int64_t r = 1; r <= 5; ++r)
            for (int64_t c = 1; c <= 3; ++c)
                EXPECT_EQ(g.fCellValue(c, r), fw::Text("old")) << c << "," << r;
        EXPECT_THROW(g.CellCopyRange(k.c1, k.r1, k.c2, k.r2, "\t", true), grid::OutOfBoundsException);
        EXPECT_EQ(fw::Clipboard().GetText().ToUTF8(), "p\tq\nr\ts") << k.c1 << "," << k.r1;
    }
    g.RowDelete(5); // the arrays keep row 5, the grid no longer has it
    EXPECT_THROW(g.CellPasteRange(1, 4, 1, 5, "\t", true), grid::OutOfBoundsException);
    EXPECT_EQ(g.fCellValue(1, 4), fw::Text("old"));
    g.fCellValue(1, 1) = "old";
    g.fMultiCellLeft = g.fMultiCellTop = 1;
    g.fMultiCellRight = 4;
    g.fMultiCellBottom = 1;
    EXPECT_THROW(g.RangePutWithDelimiter(",", "1,2,3,4"), grid::OutOfBoundsException);
    EXPECT_EQ(g.fCellValue(1, 1), fw::Text("old"));
}

// A host that moves the selection from its CellChanged handler opens the next cell's
// editor in the middle of the commit: that editor stays open and commits its own text.
TEST_F(GridHostTest, AnEditorOpenedFromCellChangedStaysOpen) {
    FillEditColumn(*host);
    ZuGrid& z = Control();
    z.CellChanged = [](ZuGrid& grid, int64_t column, int64_t row) {
        if (column == 2 && row == 3) grid.SetSelectionColumnRow(2, 10);
    };
    z.SetSelectionColumnRow(2, 3);
    host->EditField().SetText("three");
    z.KeyDown(fw::Text::Chr(fw::Key::Return));
    EXPECT_EQ(z.CellValue(2, 3), fw::Text("three"));
    ASSERT_TRUE(host->EditField().Visible()) << "the editor of (2, 10) is open";
    host->EditField().SetText("ten");
    z.SetSelectionColumnRow(1, 1);
    EXPECT_EQ(z.CellValue(2, 10), fw::Text("ten"));
    EXPECT_FALSE(host->EditField().Visible());
}
