// Editors over rows too short to hold them, and over the part of a row shown at the
// canvas's bottom edge: the selection stays while its cell is in view, and the editor keeps
// a height it can be used at and lies on the canvas.
#include "framework/core/Keyboard.h"
#include "tests/gridcontrol/GridHostFixture.h"

#include <cstdint>
#include <string>

namespace {

// The host's columns: 2 edit fields, 3 popups, 4 combo boxes.
constexpr int64_t kEdit = 2, kPopup = 3, kCombo = 4;
// The height the host gives its popup and combo box.
constexpr int kHostEditorHeight = 22;

// Nine rows of every editor's type, each cell with choices and a value.
void TypeColumns(ZuGrid& z) {
    z.SetSize(4, 9);
    z.SetDefaultColumnType(kEdit, 1);
    z.SetDefaultColumnType(kPopup, 2);
    z.SetDefaultColumnType(kCombo, 3);
    z.SetDefaults(1, 1);
    for (int64_t c = 1; c <= 4; ++c)
        for (int64_t r = 1; r <= 9; ++r) {
            z.fGrid->fCellChoices(c, r) = fw::Text("a\rb");
            z.SetCellValue(c, r, fw::Text("a"));
        }
}

fw::RectControl* ShownEditor(GridHostWindow& h) {
    for (fw::RectControl* e :
         {static_cast<fw::RectControl*>(&h.EditField()), static_cast<fw::RectControl*>(&h.Popup()),
          static_cast<fw::RectControl*>(&h.Combo())})
        if (e->Visible()) return e;
    return nullptr;
}

// Where the editor stands along the rows when it leaves the canvas; empty when it lies on it.
std::string OffCanvas(const fw::RectControl& e) {
    const int64_t top = e.Top() - GridHostWindow::kGridTop, bottom = top + e.Height();
    if (top >= 0 && bottom <= GridHostWindow::kGridHeight) return "";
    return "editor from " + std::to_string(top) + " to " + std::to_string(bottom) + " of " +
           std::to_string(GridHostWindow::kGridHeight);
}

int64_t CanvasBelowHeader(TGrid& g) {
    return GridHostWindow::kGridHeight - (g.fFixedHeaderRow ? int64_t(g.fRowHeight(0)) : 0);
}

} // namespace

// A popup or combo box over a row too short for it keeps the host's own height, with the
// host's edit field or without one (a row of 6 px once gave 0 px, rows under it negative
// heights).
TEST_F(GridHostTest, ListEditorsOverShortRowsKeepTheHostsHeight) {
    for (const bool withField : {true, false})
        for (const int64_t column : {kPopup, kCombo})
            for (const int64_t height : {0, 3, 5, 6, 7, 8}) {
                NewHost();
                ZuGrid& z = Control();
                if (!withField)
                    z.Init(&host->ColumnBar(), &host->RowBar(), 4, 9, true, 80, 20, nullptr, &host->Popup(),
                           &host->Combo());
                TypeColumns(z);
                z.SetRowHeight(2, height);
                z.SetSelectionColumnRow(column, 2);
                const std::string at = "field " + std::to_string(withField) + ", column " +
                                       std::to_string(column) + ", row of " + std::to_string(height);
                fw::RectControl* e = ShownEditor(*host);
                ASSERT_NE(e, nullptr) << at;
                EXPECT_EQ(e->Height(), kHostEditorHeight) << at;
                EXPECT_EQ(OffCanvas(*e), "") << at;
            }
}

// A row taller than the canvas scrolled back until 3 px of it show at the bottom edge keeps
// its selection (its first edge shows); each editor over that sliver stands on the canvas.
TEST_F(GridHostTest, AnEditorOverASliverOfATallRowAtTheBottomEdgeLiesOnTheCanvas) {
    for (const int64_t column : {kEdit, kPopup, kCombo}) {
        NewHost();
        ZuGrid& z = Control();
        TypeColumns(z);
        TGrid& g = Grid();
        z.SetRowHeight(1, CanvasBelowHeader(g) - 3);
        z.SetRowHeight(2, 400);
        z.SetSelectionColumnRow(column, 2); // brought first
        host->RowBar().SetValue(0);         // the user scrolls back up
        ASSERT_EQ(g.fSelectedRow, 2) << column;
        fw::RectControl* e = ShownEditor(*host);
        ASSERT_NE(e, nullptr) << column;
        EXPECT_EQ(OffCanvas(*e), "") << "column " << column;
    }
}

// A row lying wholly in view with its top 15 px above the canvas's bottom keeps its
// selection when the user scrolls, whatever its height, and its editor lies on the canvas
// (a row of 15 px once had its field hang below it, rows under 6 px lost the selection).
TEST_F(GridHostTest, AShortRowInViewKeepsItsSelectionAndItsEditorOnTheCanvasWhenTheUserScrolls) {
    for (const int64_t height : {15, 6, 5, 0}) {
        ZuGrid& z = FreshNineEditRows([](int64_t r) { return std::to_string(r); });
        z.SetRowCount(40);
        TGrid& g = Grid();
        const int64_t room = CanvasBelowHeader(g) - 15;
        // Rows of 20 px, the first longer, so that row k + 1 starts 15 px above the bottom
        // once the view starts at row 2.
        const int64_t k = room / 20 + 1;
        for (int64_t r = 1; r <= 40; ++r)
            z.SetRowHeight(r, 20);
        z.SetRowHeight(1, 20 + room % 20);
        z.SetRowHeight(k + 1, height);
        z.SetSelectionColumnRow(kEdit, k + 1);
        host->RowBar().SetValue(1);
        EXPECT_EQ(g.fSelectedRow, k + 1) << "row of " << height << " px";
        fw::RectControl* e = ShownEditor(*host);
        ASSERT_NE(e, nullptr) << height;
        EXPECT_EQ(OffCanvas(*e), "") << "row of " << height << " px";
    }
}

// A header leaving 15 px below it (less than the edit field): Down onto the next row keeps
// the selection whatever that row's height, and the editor lies on the canvas.
TEST_F(GridHostTest, DownOntoAShortRowInAShortViewKeepsTheSelection) {
    for (const int64_t height : {20, 0}) {
        ZuGrid& z = FreshNineEditRows([](int64_t r) { return std::to_string(r); });
        TGrid& g = Grid();
        z.SetFixedHeaderRow(true);
        z.SetRowHeight(0, int64_t(GridHostWindow::kGridHeight) - 15);
        z.SetRowHeight(3, height);
        z.SetSelectionColumnRow(kEdit, 2);
        ASSERT_EQ(g.fSelectedRow, 2);
        z.KeyDown(fw::Text::Chr(fw::Key::Down));
        EXPECT_EQ(g.fSelectedRow, 3) << "Down onto a row of " << height << " px";
        EXPECT_EQ(g.fSelectedColumn, kEdit) << height;
        fw::RectControl* e = ShownEditor(*host);
        ASSERT_NE(e, nullptr) << height;
        EXPECT_EQ(OffCanvas(*e), "") << "row of " << height << " px";
    }
}
