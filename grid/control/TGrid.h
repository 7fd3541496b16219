#pragma once
// The grid engine: a table of typed cells with per-column defaults (GridStore), drawn as
// vector shapes by the drawing view it extends. It selects and edits cells in place with
// editor controls that its host lends it, scrolls by rows and columns with the host's two
// scroll bars, moves the selection by keyboard, exchanges, hides, deletes and sorts rows
// and columns, copies and pastes cells and rectangles of cells, and answers the mouse.
// The grid control ZuGrid owns one and raises its host's events for it.
//
// Like the view it has no constructor of its own: a new grid holds zeros and empty
// arrays, every index is out of bounds until IGrid sizes it. Main thread only.
#include "framework/core/Guard.h"
#include "framework/core/Thread.h"
#include "grid/control/OpenEditor.h"
#include "grid/engine/GridAxis.h"
#include "grid/engine/GridStore.h"
#include "view/TView.h"

#include <cstdint>
#include <optional>

namespace fw {
class ComboBox;
class PopupMenu;
class TextField;
} // namespace fw

class ZuGrid;

class TGrid : public TView, public grid::GridStore {
  public:
    // Set up and sizing.
    virtual void SetSize(int64_t columns, int64_t rows);
    virtual void SetDefaults(int64_t column, int64_t row);
    virtual void IGrid(fw::ScrollBar* columnScrollBar, fw::ScrollBar* rowScrollBar, fw::Canvas* canvas,
                       int64_t columns, int64_t rows, bool gridLine, int64_t columnWidth, int64_t rowHeight,
                       fw::TextField* editField, fw::PopupMenu* popupMenu, fw::ComboBox* comboBox);

    // Mouse.
    virtual void MouseUp(int64_t x, int64_t y);

    // Selection and in-place editors.
    virtual void SetSelection(int64_t x, int64_t y);
    virtual void SaveSelection();
    // The column and the row under a canvas point (from the first ones shown); index 0
    // on an axis without a hit.
    void HitCell(int64_t x, int64_t y, grid::GridAxis::Hit& column, grid::GridAxis::Hit& row);
    virtual void ShowSelection();
    virtual void GotFocus();
    virtual void LostFocus();
    virtual bool KeyDown(const fw::Text& key);
    virtual void GetSelection();

    // Viewport.
    void ScrollbarXChanged() override;
    void ScrollbarYChanged() override;
    void Draw(bool redraw) override;
    virtual void TopRowLeftColumn(int64_t& topRow, int64_t& leftColumn);
    virtual void ScrollSelectionIntoView();
    virtual void DeselectIfOutOfView();
    virtual void ResizeCanvas(int64_t width, int64_t height);
    virtual void ControlChanged();
    virtual int64_t VisibleColumnCount();
    virtual int64_t VisibleRowCount();

    // Rows and columns.
    virtual void SetRowVisible(int64_t row, bool visible, bool redraw);
    virtual void SetColumnVisible(int64_t column, bool visible, bool redraw);
    virtual void SwitchRows(int64_t rowA, int64_t rowB, bool redraw);
    virtual void SwitchColumns(int64_t columnA, int64_t columnB, bool redraw);

    // Cell drawing and the mouse.
    virtual void DrawCell(int64_t row, int64_t column, int64_t top, int64_t left, int64_t bottom,
                          int64_t right);
    virtual bool MouseDown(int64_t x, int64_t y);
    virtual void MouseMove(int64_t x, int64_t y);
    virtual void MouseDrag(int64_t x, int64_t y);
    virtual void ResizeColumnOrRow(int64_t x, int64_t y);
    virtual void CheckResizePosition(int64_t x, int64_t y);
    virtual void DrawCheckboxRadio(int64_t& itemTop, int64_t& itemLeft, int64_t bottom, int64_t right,
                                   bool checkbox, bool checked, const fw::Text& text);
    virtual void CheckboxRadioClick(int64_t x, int64_t y);
    virtual void DrawSlider(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                            int64_t right);
    virtual void CheckSlider(int64_t x, int64_t y);
    virtual void DrawProgress(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                              int64_t right);
    virtual void DrawAlignPicture(const PicturePtr& picture, int64_t& left, int64_t& top, int64_t width,
                                  int64_t height);
    virtual void CheckResizePositionX(int64_t x, int64_t y);

    virtual void RowDelete(int64_t row);
    virtual void SetPageStep();
    virtual void SizeMinimize();
    virtual void SizeRestore();
    virtual int64_t RowWithValue(int64_t column, const fw::Text& value, int64_t startRow);
    virtual int64_t ColumnWithValue(int64_t row, const fw::Text& value, int64_t startColumn);
    virtual void ComboboxChanged();
    virtual void ColumnDelete(int64_t column);

    // Clipboard, sorting and ranges.
    virtual void CellCopy(int64_t column, int64_t row);
    virtual void CellPaste(int64_t column, int64_t row);
    virtual void CellPropertiesAtoB(int64_t columnA, int64_t rowA, int64_t columnB, int64_t rowB);
    virtual void SortRowsByColumn(int64_t column);
    virtual void SortColumnsByRow(int64_t row);
    virtual void CellCopyRange(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow,
                               const fw::Text& delimiter, bool linePerRow);
    virtual void CellPasteRange(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow,
                                const fw::Text& delimiter, bool linePerRow);
    virtual void SetSelectionRange(int64_t x, int64_t y);
    virtual void RowDeleteRange(int64_t firstRow, int64_t count);
    virtual void ColumnDeleteRange(int64_t firstColumn, int64_t count);
    virtual void SetRangeSelection(int64_t x, int64_t y);
    virtual void ScrollSelectionIntoViewRange();
    virtual void RangePasteWithDelimiter(const fw::Text& delimiter);
    virtual void RangeCopyWithDelimiter(const fw::Text& delimiter);
    virtual fw::Text RangeGetWithDelimiter(const fw::Text& delimiter);
    virtual void RangePutWithDelimiter(const fw::Text& delimiter, const fw::Text& values);
    virtual void SwitchRowsRange(int64_t rowA, int64_t rowB, int64_t firstColumn, int64_t lastColumn,
                                 bool redraw);
    virtual void SwitchColumnsRange(int64_t columnA, int64_t columnB, int64_t firstRow, int64_t lastRow,
                                    bool redraw);

    // Stores the open editor's text first when the editor belongs to that cell (to a cell
    // of the rectangle): host changes to a cell never overtake an edit of it.
    void CommitEditAt(int64_t column, int64_t row);
    void CommitEditInside(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow);
    // Closes the open editor without storing its text (Escape).
    void EndEdit();
    // Stores the open edit, then closes any editor that a handler of the commit's events
    // opened meanwhile: the cells are about to move, hide or go, and an editor left open
    // would then stand over another cell's value.
    void CommitAndCloseEdit();
    // The open editor and its cell; not open when control is null.
    const OpenEditor& Editor() const { return fEditor; }

    // The grid's own fields (the cell store's are GridStore's).
    int64_t fSelectedRow = 0, fSelectedColumn = 0;
    fw::TextField* fEditField = nullptr;
    fw::PopupMenu* fPopupMenu = nullptr;
    fw::ComboBox* fComboBox = nullptr;
    // The popup's and combo box's heights as the host gave them: the least they are given
    // over a row too short to hold them.
    int64_t fPopupMenuHeight = 0, fComboBoxHeight = 0;
    int64_t fSelectionTop = 0, fSelectionLeft = 0, fSelectionBottom = 0, fSelectionRight = 0;
    fw::Color fDefaultGridLineColor;
    bool fTabRight = false;
    bool fInitializing = false;
    // While ScrollSelectionIntoView moves both bars, a bar change passed on to the grid is
    // held (pending) and handled once after both have moved.
    bool fScrollsHeld = false, fScrollPending = false;
    fw::ScrollBar* fRowScrollBar = nullptr;
    fw::ScrollBar* fColumnScrollBar = nullptr;
    bool fFixedHeaderRow = false, fFixedHeaderColumn = false;
    ZuGrid* fZuGrid = nullptr;
    fw::Color fSelectedRowBackgroundColor, fSelectedColumnBackgroundColor;
    int64_t fResizeColumn = 0, fResizeRow = 0, fResizeStartPosition = 0;
    bool fStretchPicturesToFit = false, fVerticalCheckboxRadioList = false, fMovingSlider = false;
    bool fControlHasFocus = false;
    int64_t fLastDragX = 0, fLastDragY = 0;
    int64_t fLastTicks = 0, fLastGetMouseX = 0, fLastGetMouseY = 0; // the grid's own, apart from the view's
    int64_t fPictureAlignment = 0;
    bool fFrame = false;
    fw::Color fFrameColor;
    bool fAutosizePageStep = false;
    int64_t fSavedHeight = 0, fSavedWidth = 0;
    bool fComboboxOrEditField = false, fComboboxOrEditFieldUseEdit = false;
    bool fSortCustomEnabled = false;
    int64_t fSelectedRowLast = 0, fSelectedColumnLast = 0;
    bool fRangeSelection = false;
    int64_t fSelectionLeftLast = 0, fSelectionRightLast = 0, fSelectionTopLast = 0, fSelectionBottomLast = 0;
    bool fMultiCellSelection = false;
    int64_t fMultiCellTop = 0, fMultiCellLeft = 0, fMultiCellRight = 0, fMultiCellBottom = 0;
    int64_t fRangeRow = 0, fRangeColumn = 0;
    int64_t fRangeTop = 0, fRangeLeft = 0, fRangeBottom = 0, fRangeRight = 0;
    fw::Color fSelectedRangeBackgroundColor;
    int64_t fWasRangeRow = 0, fWasRangeColumn = 0;
    fw::Text fRangeClipboard;

  protected:
    OpenEditor fEditor;
    void ExchangeRowsForSort(int64_t rowA, int64_t rowB) override;
    void ExchangeColumnsForSort(int64_t columnA, int64_t columnB) override;
    void BodyRowsRearranged(const std::vector<int64_t>& order) override;
    void BodyColumnsRearranged(const std::vector<int64_t>& order) override;
    void BeforeRangeWrite(const grid::CellRange& range) override;

    // The two axes as laid out now.
    grid::GridAxis ColumnAxis() const;
    grid::GridAxis RowAxis() const;
    // The value of a cell: the host's for an external-data cell, else the stored one.
    fw::Text ReadValue(int64_t column, int64_t row);
    void WriteValue(int64_t column, int64_t row, const fw::Text& value);
    // The control, or fw::NilObjectException when there is none.
    ZuGrid& Control();
    // Sets the scroll bar's range to 0..visible count - 1 at value 0, with scroll handlers off.
    void ResetScrollBar(fw::ScrollBar* bar, int64_t visibleCount, int64_t pageStep);
    int64_t CanvasWidth() const;
    int64_t CanvasHeight() const;
    // A row less tall than this holds no edit field in place of a combo box: the field
    // takes its own height instead.
    static constexpr int64_t kLeastEditorRow = 6;
    // An in-place popup's or combo box's height in a row of that height: the row's less 6,
    // and never less than `least`, the editor's own height.
    static int64_t ListEditorHeight(int64_t rowHeight, int64_t least);
    // The text field's limit for a cell: the cell's own, raised to the value's length where the
    // value is longer, so opening never cuts a value (it may be shortened, never lengthened).
    static int EditorLimit(int64_t cellLimit, const fw::Text& value);
    // The top of an editor `height` tall meant to stand at `placed` (the window's
    // coordinates): one that would pass the canvas's bottom stands on it instead.
    int64_t EditorTop(int64_t placed, int64_t height) const;
    // Marks the editor open over the cell.
    void Opened(fw::RectControl& editor, int64_t column, int64_t row);
    // What a commit of the open editor stores: nothing when the user left it unchanged.
    std::optional<fw::Text> EditedText() const;
    // Fills the text field from the cell and shows it.
    void OpenEditField(int64_t column, int64_t row);
    // The editor follow-up of a paste into a cell.
    void PasteFollowUp(int64_t column, int64_t row, const fw::Text& text);
    // Body cell and header cell drawing of Draw.
    void DrawHeaderCell(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom,
                        int64_t right);
    void DrawBodyCell(int64_t column, int64_t row, int64_t top, int64_t left, int64_t bottom, int64_t right);
    void SetCellTextState(int64_t column, int64_t row);
    // What of a cell's text the cell from top to bottom, width pixels wide, can show
    // (grid::ShownText, in the current text state); text outside it is never measured.
    fw::Text ShownPart(const fw::Text& value, int64_t top, int64_t bottom, int64_t width);
    // True while a check-box or radio item placed at (itemTop, itemLeft) lies inside its
    // cell: the lists are drawn and hit up to the first item that does not.
    bool ChoiceItemShown(int64_t itemTop, int64_t itemLeft, int64_t bottom, int64_t right) const;
    // A slider or progress cell's value within its range (0 for an empty range), with the
    // pen set to black for its drawing.
    double RangeCellRatio(int64_t column, int64_t row);
    void DrawGridLines(int64_t firstRow, int64_t firstColumn);
    void DrawFrame();
    // The multi-cell rectangle spanned by the anchor and the cell under the point.
    void SpanMultiCellRange(int64_t x, int64_t y);
    // Grabs the sizeable column (row) border near the point, looking along the columns
    // (rows) only when asked.
    void FindResizeBorder(int64_t x, int64_t y, bool columns, bool rows);
    // Stores a hit into a cell index and its two edges; nothing for an axis without a hit.
    static void StoreHit(const grid::GridAxis::Hit& hit, int64_t& index, int64_t& low, int64_t& high);
    // Shows or hides one row or column (the flags, scroll bar and visible count of its axis).
    void SetLineVisible(grid::VisibleLine& flags, int64_t index, bool visible, bool redraw,
                        fw::ScrollBar* bar);
    // Deletes count rows (columns) from first on: the later ones move up by count and the
    // deleted ones lie past the new count, outside the grid; no cell stays selected.
    void DeleteLines(int64_t first, int64_t count, bool rows);
    void MoveDeletedLinesToEnd(int64_t first, int64_t count, bool rows);
    // After an exchange: the visible flags swap, the selection follows, and is laid out again.
    void SwitchedLines(grid::VisibleLine& visible, int64_t& selected, int64_t a, int64_t b, bool redraw);
    void FollowRearrangement(const std::vector<int64_t>& order, int64_t& selected);
    // The host's comparison while custom sorting is on, else none.
    const ValueComparison* CustomComparison(ValueComparison& ask);
};
