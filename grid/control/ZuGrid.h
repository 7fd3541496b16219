/*
 * The control that hosts the grid engine and exposes it to host code. Operations are forwarded
 * through the private Pass template. Properties are generated by macros that read or write the
 * engine's fields, each first checking that fGrid exists. The engine calls back out through the
 * Do* raisers, which call the host's std::function handlers. Only setters that must commit an open
 * edit, redraw, or skip an unchanged value add steps of their own.
 */
#pragma once
// The grid control: a canvas that owns one grid engine (fGrid), passes it the canvas's
// mouse, key, focus and paint events, offers the host the grid's operations and
// properties, and raises the host's ten grid events for it. While the control has no
// engine (before its Open event) every operation does nothing and every reading gives
// the zero value of its type.
#include "framework/core/controls/Canvas.h"
#include "grid/control/TGrid.h"

#include <functional>
#include <memory>
#include <utility>

class ZuGrid : public fw::Canvas {
  public:
    // Owned by the control and created in Event_Open. Every member below checks it before use.
    std::unique_ptr<TGrid> fGrid;

    // The ten events; an event the host leaves unset gives the result noted.
    std::function<void(ZuGrid&, int64_t column, int64_t row)> CellChanged;
    // Raised on a cell click, and CellChanged when a check-box or radio click changes the value.
    std::function<void(ZuGrid&, int64_t column, int64_t row)> CellClick;
    std::function<void(ZuGrid&, int64_t column)> HeaderRowClick;
    std::function<void(ZuGrid&, int64_t row)> HeaderColumnClick;
    std::function<void(ZuGrid&, int64_t column, int64_t row)> CellDoubleClick;
    // Read for cells whose ExternalData flag is set, in place of the engine's own value.
    std::function<fw::Text(ZuGrid&, int64_t column, int64_t row)> ReadCellValue;               // ""
    // Receives writes to external-data cells; the engine keeps no copy.
    std::function<void(ZuGrid&, int64_t column, int64_t row, const fw::Text&)> WriteCellValue; // value lost
    // Called with the raw press point before the engine handles the press.
    std::function<void(ZuGrid&, int64_t x, int64_t y)> MouseClick;
    // Consulted by the sorts only while SortCustomEnabled is on; otherwise they use the engine's
    // own ordering.
    std::function<int64_t(ZuGrid&, const fw::Text& a, const fw::Text& b)> SortCustom; // 0
    // The text is passed by reference so the handler can change what is shown for the cell.
    std::function<void(ZuGrid&, int64_t column, int64_t row, fw::Text& text)> CellFormatText;

    // Canvas events.
    void Event_Open() override;
    // Paint failures are caught and reported after the paint returns, never thrown to the
    // framework.
    void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
    // Returns false without an engine, and the engine's answer otherwise.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    // Goes through KeyDown, which reports the key handled for Return or Enter. It also reports
    // Escape handled with an editor open, and Tab, Up or Down with a cell selected.
    bool Event_KeyDown(const fw::Text& key) override;

    // Raisers.
    void DoCellChanged(int64_t column, int64_t row);
    void DoCellClick(int64_t column, int64_t row);
    void DoHeaderRowClick(int64_t column);
    void DoHeaderColumnClick(int64_t row);
    void DoCellDoubleClick(int64_t column, int64_t row);
    fw::Text DoReadCellValue(int64_t column, int64_t row);
    void DoWriteCellValue(int64_t column, int64_t row, const fw::Text& value);
    // Its result is used as the custom comparison of two cell texts.
    int64_t DoSortCustom(const fw::Text& a, const fw::Text& b);
    void DoCellFormatText(int64_t column, int64_t row, fw::Text& text);

    // Operations the host calls.
    void Init(fw::ScrollBar* columnScrollBar, fw::ScrollBar* rowScrollBar, int64_t columns, int64_t rows,
              bool gridLines, int64_t columnWidth, int64_t rowHeight, fw::TextField* editField,
              fw::PopupMenu* popupMenu, fw::ComboBox* comboBox);
    // Always a full redraw (true) in the engine.
    void Draw();
    // Paints into the given graphics. Engine failures are caught and reported later.
    virtual void PaintNow(fw::Graphics& g);
    bool KeyDown(const fw::Text& key);
    // Both bars lead to the same engine handler. A bar change during ScrollSelectionIntoView is
    // only marked pending and handled once after both bars have moved.
    void ScrollbarXChanged();
    void ScrollbarYChanged();
    void ComboboxChanged();
    // Out-of-range or unchanged indices are ignored, as noted in ZuGrid.cpp. A change scrolls the
    // cell into view and redraws.
    void SetSelectionColumnRow(int64_t column, int64_t row);
    // Takes a point, not indices; the engine finds the cell there.
    void SetSelectionXY(int64_t x, int64_t y);
    // The text field the grid puts over the next edit cell it opens; the editor open now
    // stores its text and closes first.
    void SetEditField(fw::TextField& field);
    // The cell under a point of the grid (the point a mouse event gives); 0 for an axis
    // without a cell there.
    void CellAt(int64_t x, int64_t y, int64_t& column, int64_t& row);
    // Null without an engine or when the grid was given no bar.
    fw::ScrollBar* XScroller() const { return fGrid ? fGrid->fColumnScrollBar : nullptr; }
    fw::ScrollBar* YScroller() const { return fGrid ? fGrid->fRowScrollBar : nullptr; }

    // Operations passed to the engine unchanged (the exchanges without redraw).
    void SetSize(int64_t columns, int64_t rows) { Pass(&TGrid::SetSize, columns, rows); }
    void SetDefaults(int64_t column, int64_t row) { Pass(&TGrid::SetDefaults, column, row); }
    void ResizeCanvas(int64_t width, int64_t height) { Pass(&TGrid::ResizeCanvas, width, height); }
    int64_t VisibleColumnCount() { return fGrid ? fGrid->VisibleColumnCount() : 0; }
    int64_t VisibleRowCount() { return fGrid ? fGrid->VisibleRowCount() : 0; }
    void SaveSelection() { Pass(&TGrid::SaveSelection); }
    void ShowSelection() { Pass(&TGrid::ShowSelection); }
    void ScrollSelectionIntoView() { Pass(&TGrid::ScrollSelectionIntoView); }
    // Unlike the two-argument setter below, this always forwards, even when visibility already
    // matches.
    void SetColumnVisible(int64_t c, bool v, bool redraw) { Pass(&TGrid::SetColumnVisible, c, v, redraw); }
    void SetRowVisible(int64_t r, bool v, bool redraw) { Pass(&TGrid::SetRowVisible, r, v, redraw); }
    // The exchanges pass false, so the engine does not redraw after them.
    void SwitchColumns(int64_t a, int64_t b) { Pass(&TGrid::SwitchColumns, a, b, false); }
    void SwitchRows(int64_t a, int64_t b) { Pass(&TGrid::SwitchRows, a, b, false); }
    void SwitchColumnsRange(int64_t a, int64_t b, int64_t first, int64_t last) {
        Pass(&TGrid::SwitchColumnsRange, a, b, first, last, false);
    }
    void SwitchRowsRange(int64_t a, int64_t b, int64_t first, int64_t last) {
        Pass(&TGrid::SwitchRowsRange, a, b, first, last, false);
    }
    void ColumnDelete(int64_t c) { Pass(&TGrid::ColumnDelete, c); }
    void RowDelete(int64_t r) { Pass(&TGrid::RowDelete, r); }
    void ColumnDeleteRange(int64_t first, int64_t count) { Pass(&TGrid::ColumnDeleteRange, first, count); }
    void RowDeleteRange(int64_t first, int64_t count) { Pass(&TGrid::RowDeleteRange, first, count); }
    // Without an engine the search result is 0.
    int64_t ColumnWithValue(int64_t row, const fw::Text& value, int64_t start) {
        return fGrid ? fGrid->ColumnWithValue(row, value, start) : 0;
    }
    int64_t RowWithValue(int64_t column, const fw::Text& value, int64_t start) {
        return fGrid ? fGrid->RowWithValue(column, value, start) : 0;
    }
    // The sorts commit and close an open edit first, so it moves with its cell, and then redraw.
    void SortRowsByColumn(int64_t column) { Pass(&TGrid::SortRowsByColumn, column); }
    void SortColumnsByRow(int64_t row) { Pass(&TGrid::SortColumnsByRow, row); }
    void CellCopy(int64_t c, int64_t r) { Pass(&TGrid::CellCopy, c, r); }
    void CellPaste(int64_t c, int64_t r) { Pass(&TGrid::CellPaste, c, r); }
    void CellPropertiesAtoB(int64_t ca, int64_t ra, int64_t cb, int64_t rb) {
        Pass(&TGrid::CellPropertiesAtoB, ca, ra, cb, rb);
    }
    void CellCopyRange(int64_t c1, int64_t r1, int64_t c2, int64_t r2, const fw::Text& d, bool lines) {
        Pass(&TGrid::CellCopyRange, c1, r1, c2, r2, d, lines);
    }
    void CellPasteRange(int64_t c1, int64_t r1, int64_t c2, int64_t r2, const fw::Text& d, bool lines) {
        Pass(&TGrid::CellPasteRange, c1, r1, c2, r2, d, lines);
    }
    void RangeCopyWithDelimiter(const fw::Text& d) { Pass(&TGrid::RangeCopyWithDelimiter, d); }
    void RangePasteWithDelimiter(const fw::Text& d) { Pass(&TGrid::RangePasteWithDelimiter, d); }
    fw::Text RangeGetWithDelimiter(const fw::Text& d) {
        return fGrid ? fGrid->RangeGetWithDelimiter(d) : fw::Text();
    }
    void RangePutWithDelimiter(const fw::Text& d, const fw::Text& v) {
        Pass(&TGrid::RangePutWithDelimiter, d, v);
    }

// A setter of a property that decides how the cell is edited (Edits true) first stores an
// edit open on that cell when the value changes; the other properties only change its look.
#define ZU_CELL_PROPERTY(Name, Type, Edits)                                                                  \
    Type Cell##Name(int64_t c, int64_t r) const {                                                            \
        return fGrid ? Type(std::as_const(*fGrid).fCell##Name(c, r)) : Type();                               \
    }                                                                                                        \
    void SetCell##Name(int64_t c, int64_t r, const Type& v) {                                                \
        if (!fGrid) return;                                                                                  \
        if (Edits && !(Type(std::as_const(*fGrid).fCell##Name(c, r)) == v)) fGrid->CommitEditAt(c, r);       \
        fGrid->fCell##Name(c, r) = v;                                                                        \
    }                                                                                                        \
    Type DefaultColumn##Name(int64_t c) const {                                                              \
        return fGrid ? Type(fGrid->fDefaultColumn##Name(c)) : Type();                                        \
    }                                                                                                        \
    void SetDefaultColumn##Name(int64_t c, const Type& v) {                                                  \
        if (fGrid) fGrid->fDefaultColumn##Name(c) = v;                                                       \
    }
    // The getters read through the engine's const accessor. A setter with Edits true (Choices,
    // Enabled, LimitText, Type, ExternalData) commits an edit on the cell only when the new value
    // differs under the type's ==. Column defaults are stored with no commit.
    ZU_CELL_PROPERTY(BackgroundColor, fw::Color, false)
    ZU_CELL_PROPERTY(Choices, fw::Text, true)
    ZU_CELL_PROPERTY(Enabled, bool, true)
    ZU_CELL_PROPERTY(LimitText, int64_t, true)
    ZU_CELL_PROPERTY(Picture, grid::PictureRef, false)
    ZU_CELL_PROPERTY(TextBold, bool, false)
    ZU_CELL_PROPERTY(TextColor, fw::Color, false)
    ZU_CELL_PROPERTY(TextFont, fw::Text, false)
    ZU_CELL_PROPERTY(TextItalic, bool, false)
    ZU_CELL_PROPERTY(TextJustify, int64_t, false)
    ZU_CELL_PROPERTY(TextSize, int64_t, false)
    ZU_CELL_PROPERTY(TextUnderline, bool, false)
    ZU_CELL_PROPERTY(Type, int64_t, true)
    ZU_CELL_PROPERTY(ExternalData, bool, true)
    ZU_CELL_PROPERTY(Custom, fw::Text, false)
#undef ZU_CELL_PROPERTY
    // The multi-line flag has a column default only; the value goes through the host for
    // external-data cells.
    bool DefaultColumnTextMultiLine(int64_t c) const {
        // Reads false without an engine.
        return fGrid ? bool(fGrid->fDefaultColumnTextMultiLine(c)) : false;
    }
    void SetDefaultColumnTextMultiLine(int64_t c, bool v) {
        if (fGrid) fGrid->fDefaultColumnTextMultiLine(c) = v;
    }
    fw::Text DefaultColumnValue(int64_t c) const {
        // The column's default value, stored without commit or redraw.
        return fGrid ? fGrid->fDefaultColumnValue(c) : fw::Text();
    }
    void SetDefaultColumnValue(int64_t c, const fw::Text& v) {
        if (fGrid) fGrid->fDefaultColumnValue(c) = v;
    }
    fw::Text CellValue(int64_t column, int64_t row);
    void SetCellValue(int64_t column, int64_t row, const fw::Text& value);

// Per-line values stored straight into the engine, with no redraw and no commit of an open edit.
#define ZU_LINE_PROPERTY(Name, Field, Type)                                                                  \
    Type Name(int64_t i) const {                                                                             \
        return fGrid ? Type(fGrid->Field(i)) : Type();                                                       \
    }                                                                                                        \
    void Set##Name(int64_t i, Type v) {                                                                      \
        if (fGrid) fGrid->Field(i) = v;                                                                      \
    }
    ZU_LINE_PROPERTY(ColumnWidth, fColumnWidth, int64_t)
    ZU_LINE_PROPERTY(RowHeight, fRowHeight, int64_t)
    ZU_LINE_PROPERTY(ColumnGridLine, fColumnGridLine, bool)
    ZU_LINE_PROPERTY(RowGridLine, fRowGridLine, bool)
    ZU_LINE_PROPERTY(ColumnWidthSizeable, fColumnWidthSizeable, bool)
    ZU_LINE_PROPERTY(RowHeightSizeable, fRowHeightSizeable, bool)
    ZU_LINE_PROPERTY(ColumnShowSelection, fColumnShowSelection, bool)
#undef ZU_LINE_PROPERTY
    bool ColumnVisible(int64_t c) const {
        // Reads false without an engine, the same as a hidden column.
        return fGrid ? bool(fGrid->fColumnVisible(c)) : false;
    }
    // Forwards only when the value changes, and then redraws.
    void SetColumnVisible(int64_t c, bool v);
    bool RowVisible(int64_t r) const {
        return fGrid ? bool(fGrid->fRowVisible(r)) : false;
    }
    void SetRowVisible(int64_t r, bool v);

// Grid-wide fields are read and written directly, with no redraw. Readings without an engine give
// the type's zero value.
#define ZU_GRID_PROPERTY(Name, Field, Type)                                                                  \
    Type Name() const {                                                                                      \
        return fGrid ? Type(fGrid->Field) : Type();                                                          \
    }                                                                                                        \
    void Set##Name(const Type& v) {                                                                          \
        if (fGrid) fGrid->Field = v;                                                                         \
    }
// Values the host can read but not set, read as 0 without an engine.
#define ZU_READ_ONLY(Name, Field)                                                                            \
    int64_t Name() const {                                                                                   \
        return fGrid ? fGrid->Field : 0;                                                                     \
    }
    ZU_GRID_PROPERTY(DefaultGridLine, fDefaultGridLine, bool)
    ZU_GRID_PROPERTY(DefaultGridLineColor, fDefaultGridLineColor, fw::Color)
    ZU_GRID_PROPERTY(Frame, fFrame, bool)
    ZU_GRID_PROPERTY(FrameColor, fFrameColor, fw::Color)
    ZU_GRID_PROPERTY(TabRight, fTabRight, bool)
    ZU_GRID_PROPERTY(PictureAlignment, fPictureAlignment, int64_t)
    ZU_GRID_PROPERTY(ComboboxOrEditField, fComboboxOrEditField, bool)
    ZU_GRID_PROPERTY(SortCustomEnabled, fSortCustomEnabled, bool)
    ZU_GRID_PROPERTY(RangeSelection, fRangeSelection, bool)
    ZU_GRID_PROPERTY(SelectedRowBackgroundColor, fSelectedRowBackgroundColor, fw::Color)
    ZU_GRID_PROPERTY(SelectedColumnBackgroundColor, fSelectedColumnBackgroundColor, fw::Color)
    ZU_GRID_PROPERTY(SelectedRangeBackgroundColor, fSelectedRangeBackgroundColor, fw::Color)
    ZU_GRID_PROPERTY(MultiCellTop, fMultiCellTop, int64_t)
    ZU_GRID_PROPERTY(MultiCellLeft, fMultiCellLeft, int64_t)
    ZU_GRID_PROPERTY(MultiCellRight, fMultiCellRight, int64_t)
    ZU_GRID_PROPERTY(MultiCellBottom, fMultiCellBottom, int64_t)
    ZU_GRID_PROPERTY(RangeClipboard, fRangeClipboard, fw::Text)
    ZU_READ_ONLY(SelectedColumn, fSelectedColumn)
    ZU_READ_ONLY(SelectedRow, fSelectedRow)
    ZU_READ_ONLY(SelectionTop, fSelectionTop)
    ZU_READ_ONLY(SelectionLeft, fSelectionLeft)
    ZU_READ_ONLY(SelectionBottom, fSelectionBottom)
    ZU_READ_ONLY(SelectionRight, fSelectionRight)
    ZU_READ_ONLY(SelectedColumnLast, fSelectedColumnLast)
    ZU_READ_ONLY(SelectedRowLast, fSelectedRowLast)
    ZU_READ_ONLY(SelectionTopLast, fSelectionTopLast)
    ZU_READ_ONLY(SelectionLeftLast, fSelectionLeftLast)
    ZU_READ_ONLY(SelectionBottomLast, fSelectionBottomLast)
    ZU_READ_ONLY(SelectionRightLast, fSelectionRightLast)
#undef ZU_GRID_PROPERTY
#undef ZU_READ_ONLY
    int64_t ColumnCount() const {
        return fGrid ? fGrid->fColumnCount : 0;
    }
    // Resizes through the engine's SetSize only when the count changes.
    void SetColumnCount(int64_t n);
    int64_t RowCount() const {
        return fGrid ? fGrid->fRowCount : 0;
    }
    void SetRowCount(int64_t n);
    // Setters that redraw when the value changes.
    bool FixedHeaderColumn() const {
        return fGrid && fGrid->fFixedHeaderColumn;
    }
    // These setters go through SetAndRedraw, which redraws only on a real change.
    void SetFixedHeaderColumn(bool v) {
        SetAndRedraw(&TGrid::fFixedHeaderColumn, v);
    }
    bool FixedHeaderRow() const {
        return fGrid && fGrid->fFixedHeaderRow;
    }
    void SetFixedHeaderRow(bool v) {
        SetAndRedraw(&TGrid::fFixedHeaderRow, v);
    }
    bool StretchPicturesToFit() const {
        return fGrid && fGrid->fStretchPicturesToFit;
    }
    void SetStretchPicturesToFit(bool v) {
        SetAndRedraw(&TGrid::fStretchPicturesToFit, v);
    }
    bool VerticalCheckboxRadioList() const {
        return fGrid && fGrid->fVerticalCheckboxRadioList;
    }
    void SetVerticalCheckboxRadioList(bool v) {
        SetAndRedraw(&TGrid::fVerticalCheckboxRadioList, v);
    }
    // While off, SetPageStep leaves both bars' page steps as they are.
    bool AutosizePageStep() const {
        return fGrid && fGrid->fAutosizePageStep;
    }
    void SetAutosizePageStep(bool v);
    bool MultiCellSelection() const {
        return fGrid && fGrid->fMultiCellSelection;
    }
    void SetMultiCellSelection(bool v);

  private:
    // Params and Args are deduced separately, so arguments convert to the operation's parameter
    // types. Only operations returning void can be passed, and nothing happens without an engine.
    template <class... Params, class... Args> void Pass(void (TGrid::*op)(Params...), Args&&... args) {
        if (fGrid) ((*fGrid).*op)(std::forward<Args>(args)...);
    }
    // Takes a pointer to one of the engine's bool fields, so one body serves each redrawing
    // setter.
    void SetAndRedraw(bool TGrid::*field, bool v);
};
