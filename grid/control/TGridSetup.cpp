// The grid's set-up and sizing, and the helpers its other parts share.
#include "framework/core/Guard.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/core/controls/TextField.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "view/ViewHelpers.h"

void TGrid::IGrid(fw::ScrollBar* columnScrollBar, fw::ScrollBar* rowScrollBar, fw::Canvas* canvas,
                  int64_t columns, int64_t rows, bool gridLine, int64_t columnWidth, int64_t rowHeight,
                  fw::TextField* editField, fw::PopupMenu* popupMenu, fw::ComboBox* comboBox) {
    CheckCounts(columns, rows); // a grid that cannot be had leaves this one as it was
    fSortCustomEnabled = false;
    fControlHasFocus = false;
    fPictureAlignment = 5;
    fComboboxOrEditField = false;
    fInitializing = true;
    fTabRight = false;
    fFixedHeaderRow = fFixedHeaderColumn = false;
    fStandardRowHeight = rowHeight;
    fStandardColumnWidth = columnWidth;
    if (!canvas) throw fw::NilObjectException();
    IView(nullptr, nullptr, canvas, canvas->Width(), canvas->Height());
    fColumnScrollBar = columnScrollBar;
    fRowScrollBar = rowScrollBar;
    fSelectedColumnBackgroundColor = ViewConst::GetColor("255.255.255");
    fSelectedRowBackgroundColor = ViewConst::GetColor("255.255.255");
    fSelectedRangeBackgroundColor = ViewConst::GetColor("200.200.200");
    fResizeColumn = fResizeRow = fResizeStartPosition = 0;
    fMovingSlider = false;
    fTextFont = "Monaco";
    fTextSize = 12;
    fEditField = editField;
    fPopupMenu = popupMenu;
    fComboBox = comboBox;
    fPopupMenuHeight = popupMenu ? popupMenu->Height() : 0;
    fComboBoxHeight = comboBox ? comboBox->Height() : 0;
    fEditor = OpenEditor{};
    for (fw::RectControl* editor :
         {static_cast<fw::RectControl*>(editField), static_cast<fw::RectControl*>(popupMenu),
          static_cast<fw::RectControl*>(comboBox)})
        if (editor) editor->SetVisible(false);
    fColumnCount = -1;
    fRowCount = -1;
    fDefaultGridLine = gridLine;
    fDefaultGridLineColor = ViewConst::GetColor("200.200.200");
    SetSize(columns, rows);
    fInitializing = false;
    fFrame = true;
    fFrameColor = ViewConst::GetColor("200.200.200");
}

void TGrid::SetSize(int64_t columns, int64_t rows) {
    const int64_t oldC = fColumnCount, oldR = fRowCount;
    if (columns == oldC && rows == oldR) return;
    CheckCounts(columns, rows); // refused counts leave the edit open as it was
    CommitAndCloseEdit();       // the open edit goes into its cell while the cell is there
    // The lines past the counts as a handler of that commit left them come into being as
    // new ones, their cells holding their columns' defaults; a resize that runs out of
    // memory leaves the grid as it was.
    if (!ResizeStore(columns, rows, grid::NewColumnStyle{fFillColor, fPenColor, fTextFont, fTextSize}))
        return;
    fInitializing = true;
    if (fColumnScrollBar) ResetScrollBar(fColumnScrollBar, VisibleColumnCount(), 1);
    if (fRowScrollBar) ResetScrollBar(fRowScrollBar, VisibleRowCount(), 10);
    fInitializing = false;
    fSelectedRow = 0;
    fSelectedColumn = 0;
    Draw(true);
}

void TGrid::EndEdit() {
    if (fEditor.IsOpen()) fEditor.control->SetVisible(false);
    fEditor = OpenEditor{};
    fControlHasFocus = false;
}

void TGrid::SetDefaults(int64_t column, int64_t row) {
    CommitAndCloseEdit(); // the edited cell may take another type or be disabled
    ApplyColumnDefaults(column, row);
}

void TGrid::CellPropertiesAtoB(int64_t columnA, int64_t rowA, int64_t columnB, int64_t rowB) {
    CommitEditAt(columnB, rowB);
    CopyCellProperties(columnA, rowA, columnB, rowB);
}

void TGrid::ResetScrollBar(fw::ScrollBar* bar, int64_t visibleCount, int64_t pageStep) {
    const bool wasInitializing = fInitializing;
    fInitializing = true;
    bar->SetMinimum(0);
    bar->SetMaximum(static_cast<int>(visibleCount - 1));
    bar->SetValue(0);
    bar->SetLineStep(1);
    if (pageStep > 0) bar->SetPageStep(static_cast<int>(pageStep));
    fInitializing = wasInitializing;
}

grid::GridAxis TGrid::ColumnAxis() const {
    return grid::GridAxis{fColumnVisible, fColumnWidth, fColumnCount, fFixedHeaderColumn};
}

grid::GridAxis TGrid::RowAxis() const {
    return grid::GridAxis{fRowVisible, fRowHeight, fRowCount, fFixedHeaderRow};
}

fw::Text TGrid::ReadValue(int64_t column, int64_t row) {
    if (fCellExternalData(column, row)) return Control().DoReadCellValue(column, row);
    return fCellValue(column, row);
}

void TGrid::WriteValue(int64_t column, int64_t row, const fw::Text& value) {
    if (fCellExternalData(column, row))
        Control().DoWriteCellValue(column, row, value);
    else
        fCellValue(column, row) = value;
}

ZuGrid& TGrid::Control() {
    if (!fZuGrid) throw fw::NilObjectException();
    return *fZuGrid;
}

int64_t TGrid::CanvasWidth() const {
    if (!fCanvas) throw fw::NilObjectException();
    return fCanvas->Width();
}

int64_t TGrid::CanvasHeight() const {
    if (!fCanvas) throw fw::NilObjectException();
    return fCanvas->Height();
}
