/*
 * Connects the canvas to its grid engine and the engine to the host. Canvas events are checked for
 * an engine and then handed to TGrid. The engine reports back through the Do* raisers, which call
 * the host's handlers or return a fixed default when none is set. Setters here do more than store
 * a field: they skip unchanged values, reject out-of-range indices or commit an open edit first.
 * Event_Open must run before Init, because Init throws while there is no engine.
 */
#include "grid/control/ZuGrid.h"

#include "view/ViewHelpers.h"

#include <algorithm>

// The engine is created and given its pointer back to this control before the base canvas handles
// Open.
void ZuGrid::Event_Open() {
    fGrid = std::make_unique<TGrid>();
    fGrid->fZuGrid = this;
    fw::Canvas::Event_Open();
}

void ZuGrid::Init(fw::ScrollBar* columnScrollBar, fw::ScrollBar* rowScrollBar, int64_t columns, int64_t rows,
                  bool gridLines, int64_t columnWidth, int64_t rowHeight, fw::TextField* editField,
                  fw::PopupMenu* popupMenu, fw::ComboBox* comboBox) {
    // Calling Init before Event_Open throws instead of doing nothing silently.
    if (!fGrid) throw fw::NilObjectException();
    fGrid->IGrid(columnScrollBar, rowScrollBar, this, columns, rows, gridLines, columnWidth, rowHeight,
                 editField, popupMenu, comboBox);
}

// A paint never raises: a failure is reported once the paint has returned.
void ZuGrid::Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) {
    // The listed areas are ignored, and the whole canvas is repainted each time.
    if (!fGrid) return;
    try {
        PaintNow(g);
    } catch (...) {
        ViewConst::ShowExceptionLater(this);
    }
}

void ZuGrid::PaintNow(fw::Graphics& g) {
    if (!fGrid) return;
    try {
        // The refresh always covers the full canvas, from 0,0 to its current width and height.
        fGrid->refreshCanvas(&g, 0, 0, Width(), Height());
    } catch (...) {
        ViewConst::ShowExceptionLater(this);
    }
}

// The host's MouseClick handler runs before the engine sees the press. Drawing stays off from the
// press until MouseUp turns it back on, and the engine's answer goes back to the canvas.
bool ZuGrid::Event_MouseDown(int x, int y) {
    if (!fGrid) return false;
    if (MouseClick) MouseClick(*this, x, y);
    fGrid->fEnableDraw = false;
    return fGrid->MouseDown(x, y);
}

void ZuGrid::Event_MouseDrag(int x, int y) {
    if (fGrid) fGrid->MouseDrag(x, y);
}

void ZuGrid::Event_MouseUp(int x, int y) {
    if (!fGrid) return;
    // Drawing is turned back on before the engine handles the release, so the redraws it makes
    // there take effect.
    fGrid->fEnableDraw = true;
    fGrid->MouseUp(x, y);
}

void ZuGrid::Event_MouseMove(int x, int y) {
    if (fGrid) fGrid->MouseMove(x, y);
}

void ZuGrid::Event_GotFocus() {
    if (fGrid) fGrid->GotFocus();
}

void ZuGrid::Event_LostFocus() {
    if (fGrid) fGrid->LostFocus();
}

bool ZuGrid::Event_KeyDown(const fw::Text& key) {
    return KeyDown(key);
}

bool ZuGrid::KeyDown(const fw::Text& key) {
    return fGrid ? fGrid->KeyDown(key) : false;
}

void ZuGrid::Draw() {
    Pass(&TGrid::Draw, true);
}

void ZuGrid::ScrollbarXChanged() {
    Pass(&TGrid::ScrollbarXChanged);
}
void ZuGrid::ScrollbarYChanged() {
    Pass(&TGrid::ScrollbarYChanged);
}
void ZuGrid::ComboboxChanged() {
    Pass(&TGrid::ComboboxChanged);
}

// Each raiser does nothing when the host has set no handler.
void ZuGrid::DoCellChanged(int64_t column, int64_t row) {
    if (CellChanged) CellChanged(*this, column, row);
}
void ZuGrid::DoCellClick(int64_t column, int64_t row) {
    if (CellClick) CellClick(*this, column, row);
}
void ZuGrid::DoHeaderRowClick(int64_t column) {
    if (HeaderRowClick) HeaderRowClick(*this, column);
}
void ZuGrid::DoHeaderColumnClick(int64_t row) {
    if (HeaderColumnClick) HeaderColumnClick(*this, row);
}
void ZuGrid::DoCellDoubleClick(int64_t column, int64_t row) {
    if (CellDoubleClick) CellDoubleClick(*this, column, row);
}
fw::Text ZuGrid::DoReadCellValue(int64_t column, int64_t row) {
    // Without a handler, an external-data cell reads as empty text.
    return ReadCellValue ? ReadCellValue(*this, column, row) : fw::Text();
}
void ZuGrid::DoWriteCellValue(int64_t column, int64_t row, const fw::Text& value) {
    if (WriteCellValue) WriteCellValue(*this, column, row, value);
}
int64_t ZuGrid::DoSortCustom(const fw::Text& a, const fw::Text& b) {
    // Without a handler, every pair compares as 0.
    return SortCustom ? SortCustom(*this, a, b) : 0;
}
void ZuGrid::DoCellFormatText(int64_t column, int64_t row, fw::Text& text) {
    if (CellFormatText) CellFormatText(*this, column, row, text);
}

// Indices outside the grid are rejected before anything is committed or stored; 0
// clears the selection.
void ZuGrid::SetSelectionColumnRow(int64_t column, int64_t row) {
    if (!fGrid) return;
    TGrid& g = *fGrid;
    // Selecting the current cell again is a no-op and saves nothing.
    if (column == g.fSelectedColumn && row == g.fSelectedRow) return;
    // An empty grid accepts no selection, not even 0,0.
    if (g.fRowCount < 1) return;
    if (column < 0 || row < 0 || column > g.fColumnCount || row > g.fRowCount) return;
    // The old selection is saved before the new indices are stored. GetSelection then recomputes
    // the cell's edges before scrolling and drawing.
    g.SaveSelection();
    g.fSelectedColumn = column;
    g.fSelectedRow = row;
    g.GetSelection();
    g.ScrollSelectionIntoView();
    g.ShowSelection();
    g.Draw(true);
}

void ZuGrid::SetEditField(fw::TextField& field) {
    if (!fGrid) return;
    fGrid->SaveSelection();
    fGrid->fEditField = &field;
}

void ZuGrid::CellAt(int64_t x, int64_t y, int64_t& column, int64_t& row) {
    column = row = 0;
    if (!fGrid) return;
    grid::GridAxis::Hit columnHit, rowHit;
    // A negative hit index becomes 0, the value for "no cell on this axis".
    fGrid->HitCell(x, y, columnHit, rowHit);
    column = std::max<int64_t>(0, columnHit.index);
    row = std::max<int64_t>(0, rowHit.index);
}

void ZuGrid::SetSelectionXY(int64_t x, int64_t y) {
    Pass(&TGrid::SetSelection, x, y);
}

fw::Text ZuGrid::CellValue(int64_t column, int64_t row) {
    if (!fGrid) return fw::Text();
    // External-data cells are read through the host's handler, and all other cells from the
    // engine's store.
    if (fGrid->fCellExternalData(column, row)) return DoReadCellValue(column, row);
    return fGrid->fCellValue(column, row);
}

void ZuGrid::SetCellValue(int64_t column, int64_t row, const fw::Text& value) {
    if (!fGrid) return;
    fGrid->CommitEditAt(column, row); // the edit is stored first, then the host's value
    // External-data cells go to the host's handler and are not kept in the engine.
    if (fGrid->fCellExternalData(column, row))
        DoWriteCellValue(column, row, value);
    else
        fGrid->fCellValue(column, row) = value;
}

void ZuGrid::SetColumnVisible(int64_t c, bool v) {
    // Only a real change reaches the engine, which then always redraws.
    if (fGrid && bool(fGrid->fColumnVisible(c)) != v) fGrid->SetColumnVisible(c, v, true);
}

void ZuGrid::SetRowVisible(int64_t r, bool v) {
    if (fGrid && bool(fGrid->fRowVisible(r)) != v) fGrid->SetRowVisible(r, v, true);
}

void ZuGrid::SetColumnCount(int64_t n) {
    // The row count is kept. SetRowCount below likewise keeps the column count.
    if (fGrid && fGrid->fColumnCount != n) fGrid->SetSize(n, fGrid->fRowCount);
}

void ZuGrid::SetRowCount(int64_t n) {
    if (fGrid && fGrid->fRowCount != n) fGrid->SetSize(fGrid->fColumnCount, n);
}

void ZuGrid::SetAutosizePageStep(bool v) {
    if (!fGrid) return;
    fGrid->fAutosizePageStep = v;
    // The page step is recomputed at once, and SetPageStep does nothing when the flag is off.
    fGrid->SetPageStep();
}

void ZuGrid::SetMultiCellSelection(bool v) {
    if (!fGrid) return;
    fGrid->fMultiCellSelection = v;
    // Turning multi-cell selection on clears the selection after saving it. Turning it off only
    // clears the flag.
    if (!v) return;
    fGrid->SaveSelection();
    fGrid->SetSelection(0, 0);
}

void ZuGrid::SetAndRedraw(bool TGrid::*field, bool v) {
    // No redraw happens without an engine or when the flag already holds the value.
    if (!fGrid || (*fGrid).*field == v) return;
    (*fGrid).*field = v;
    fGrid->Draw(true);
}
