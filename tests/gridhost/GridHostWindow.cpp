/*
 * Builds a 640 by 400 window holding the grid, with a vertical and a horizontal scroll bar flush
 * against its right and bottom edges, plus a text field, a popup menu and a combo box that are
 * handed to the grid as its editors. CreateControls adds the controls and forwards their keys, bar
 * moves and combo changes to the grid. Event_Open then initialises the grid with those controls
 * and binds its events. Each grid event goes through Note into the shared events log and the
 * optional onEvent hook, and external-data cells read and write the external vector.
 */
#include "tests/gridhost/GridHostWindow.h"

#include "framework/core/Picture.h"

void GridHostWindow::Layout() {
    ApplyDesign(Design{640, 400, "Grid Host"});
}

void GridHostWindow::CreateControls() {
    fw::Canvas::Design grid;
    grid.rect = {kGridLeft, kGridTop, kGridWidth, kGridHeight};
    Add<ZuGrid>("Grid", grid);
    Add<fw::ScrollBar>("RowBar", fw::ScrollBar::Design{{kGridLeft + kGridWidth, kGridTop, 16, kGridHeight}});
    Add<fw::ScrollBar>("ColumnBar",
                       fw::ScrollBar::Design{{kGridLeft, kGridTop + kGridHeight, kGridWidth, 16}});
    Add<fw::TextField>("EditField", fw::TextField::Design{{0, 0, 80, 22}});
    Add<fw::PopupMenu>("Popup", fw::PopupMenu::Design{{0, 0, 80, 22}});
    Add<fw::ComboBox>("Combo", fw::ComboBox::Design{{0, 0, 80, 22}});
    // Shared by all three editors. The grid decides whether it consumed the key, and onEvent runs
    // only when it did, so keys the grid ignores leave no trace for whoever listens.
    auto forwardKey = [this](fw::RectControl&, const fw::Text& key) {
        const bool handled = Grid().KeyDown(key);
        if (handled && onEvent) onEvent();
        return handled;
    };
    EditField().KeyDown = forwardKey;
    Popup().KeyDown = forwardKey;
    Combo().KeyDown = forwardKey;
    Combo().Change = [this](fw::PopupMenu&) { Grid().ComboboxChanged(); };
    ColumnBar().ValueChanged = [this](fw::ScrollBar&) { Grid().ScrollbarXChanged(); };
    RowBar().ValueChanged = [this](fw::ScrollBar&) { Grid().ScrollbarYChanged(); };
}

// The grid's engine exists once the controls have opened.
void GridHostWindow::Event_Open() {
    // The bars and editors are passed by address, so this must run after CreateControls has added
    // them. BindGridEvents follows so the handlers attach to the initialised grid.
    Grid().Init(&ColumnBar(), &RowBar(), 3, 5, true, 80, 20, &EditField(), &Popup(), &Combo());
    BindGridEvents();
}

void GridHostWindow::Note(const std::string& event) {
    events.push_back(event);
    if (onEvent) onEvent();
}

void GridHostWindow::BindGridEvents() {
    auto cell = [](const char* name, int64_t c, int64_t r) {
        return std::string(name) + " " + std::to_string(c) + "," + std::to_string(r);
    };
    ZuGrid& g = Grid();
    g.CellChanged = [=, this](ZuGrid&, int64_t c, int64_t r) { Note(cell("CellChanged", c, r)); };
    g.CellClick = [=, this](ZuGrid&, int64_t c, int64_t r) { Note(cell("CellClick", c, r)); };
    g.CellDoubleClick = [=, this](ZuGrid&, int64_t c, int64_t r) { Note(cell("CellDoubleClick", c, r)); };
    g.HeaderRowClick = [this](ZuGrid&, int64_t c) { Note("HeaderRowClick " + std::to_string(c)); };
    g.HeaderColumnClick = [this](ZuGrid&, int64_t r) { Note("HeaderColumnClick " + std::to_string(r)); };
    // Logs directly instead of through Note, so a read never calls onEvent. Every external cell
    // reads the most recently written value, or an empty text before any write.
    g.ReadCellValue = [this](ZuGrid&, int64_t c, int64_t r) {
        events.push_back("ReadCellValue " + std::to_string(c) + "," + std::to_string(r));
        return fw::Text(external.empty() ? std::string() : external.back());
    };
    g.WriteCellValue = [this](ZuGrid&, int64_t c, int64_t r, const fw::Text& v) {
        external.push_back(v.Bytes());
        Note("WriteCellValue " + std::to_string(c) + "," + std::to_string(r) + " " + v.Bytes());
    };
}

void GridHostWindow::FillDemo() {
    ZuGrid& g = Grid();
    g.SetColumnCount(9);
    g.SetRowCount(40);
    // Both tables are indexed by column 0 through 9 to match the loop below, so each needs exactly
    // ten entries. Column 0 is the row header column.
    const int64_t types[] = {0, 0, 1, 2, 3, 4, 6, 7, 8, 9};
    const char* choices[] = {"",      "",    "", "red,green,blue", "one,two,three", "A,B,C", "0,100",
                             "0,100", "X,Y", ""};
    for (int64_t c = 0; c <= 9; ++c) {
        g.SetDefaultColumnType(c, types[c]);
        g.SetDefaultColumnChoices(c, choices[c]);
        g.SetDefaultColumnTextJustify(c, -2);
    }
    g.SetDefaults(1, 1);
    // Row 0 holds the headers set below, so data starts at row 1. Column 0 gets the row number and
    // column 7 twice it, e.g. 14 in row 7.
    for (int64_t r = 1; r <= 40; ++r) {
        g.SetCellValue(0, r, std::to_string(r));
        g.SetCellValue(1, r, "text " + std::to_string(r));
        g.SetCellValue(2, r, "edit " + std::to_string(r));
        g.SetCellValue(3, r, "green");
        g.SetCellValue(4, r, "two");
        g.SetCellValue(5, r, "A");
        g.SetCellValue(6, r, "50");
        g.SetCellValue(7, r, std::to_string(r * 2));
        g.SetCellValue(8, r, "X");
        g.SetCellValue(9, r, "picture");
    }
    const char* headers[] = {"",      "Text",   "Edit",     "Popup", "Combo",
                             "Check", "Slider", "Progress", "Radio", "Pic"};
    for (int64_t c = 0; c <= 9; ++c)
        g.SetCellValue(c, 0, headers[c]);
    // One 12 by 12 all-blue picture, shared by every row of column 9.
    auto dot = fw::Picture::Make(12, 12, 32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            dot->SetPixel(x, y, fw::Color::RGB(0, 0, 200));
    for (int64_t r = 1; r <= 40; ++r)
        g.SetCellPicture(9, r, dot);
    g.SetColumnWidth(5, 130);
    g.SetColumnWidth(8, 90);
    for (int64_t c = 1; c <= 9; ++c)
        g.SetColumnWidthSizeable(c, true);
    g.SetFixedHeaderRow(true);
    g.SetFixedHeaderColumn(true);
    g.SetColumnWidth(0, 40);
    g.Draw();
}
