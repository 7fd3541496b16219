#include "tests/gridcontrol/GridHostFixture.h"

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
    EXPECT_TRUE(Saw("WriteCellValue 1,1 from host")) << "written even when unchanged";
    EXPECT_FALSE(Saw("CellChanged 1,1"));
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
