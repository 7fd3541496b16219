// Selecting one cell and editing it in place with the host's editor controls.
#include "framework/core/System.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/TextField.h"
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"
#include "view/ViewHelpers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The most rows an in-place popup or combo box is given: the toolkit sizes its menu in
// time that grows faster than its rows, so a long choice list shows the window of it
// around the cell's value (opened again from a choice near its end, it moves on).
constexpr size_t kMostEditorRows = 500;

// The popup's (or combo box's) rows from the comma-separated choices.
void FillRows(fw::PopupMenu& menu, const fw::Text& choices, const fw::Text& value) {
    const std::vector<fw::Text> all = choices.Split(",");
    size_t first = 0, end = all.size();
    if (all.size() > kMostEditorRows) {
        size_t at = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].EqualsIgnoreCase(value)) at = i;
        first = std::min(at - std::min(at, kMostEditorRows / 2), all.size() - kMostEditorRows);
        end = first + kMostEditorRows;
    }
    menu.DeleteAllRows();
    for (size_t i = first; i < end; ++i) {
        menu.AddRow(all[i]);
        fw::YieldToNextThread();
    }
}

// The part of a cell's span (low to high) that an editor is laid over: a span larger than
// the room between the header and the canvas's far edge is cut to the part of it shown, so
// the editor stands where the user sees the cell.
void CutToShownPart(int64_t& low, int64_t& high, int64_t header, int64_t canvasSize) {
    if (high - low <= canvasSize - header) return;
    low = std::clamp(low, header, std::max(header, canvasSize));
    high = std::clamp(high, low, std::max(low, canvasSize));
}

} // namespace

void TGrid::SetSelection(int64_t x, int64_t y) {
    SaveSelection();
    fSelectedRow = 0;
    fSelectedColumn = 0;
    grid::GridAxis::Hit column, row;
    HitCell(x, y, column, row);
    StoreHit(column, fSelectedColumn, fSelectionLeft, fSelectionRight);
    StoreHit(row, fSelectedRow, fSelectionTop, fSelectionBottom);
    if (fSelectedRow == 0 && fSelectedColumn > 0 && fZuGrid && y < fRowHeight(0) && fFixedHeaderRow)
        fZuGrid->DoHeaderRowClick(fSelectedColumn);
    if (fSelectedRow > 0 && fSelectedColumn == 0 && fZuGrid && x < fColumnWidth(0) && fFixedHeaderColumn)
        fZuGrid->DoHeaderColumnClick(fSelectedRow);
    if (fSelectedRow > 0 && fSelectedColumn > 0 &&
        fCellType(fSelectedColumn, fSelectedRow) == grid::CellType::ComboBox && fComboboxOrEditField)
        fComboboxOrEditFieldUseEdit = x < fSelectionRight - 20;
    if (fSelectedRow == 0 || fSelectedColumn == 0)
        fSelectedRow = fSelectedColumn = fSelectionTop = fSelectionLeft = fSelectionBottom = fSelectionRight =
            0;
    CheckboxRadioClick(x, y);
    ScrollSelectionIntoView();
}

void TGrid::HitCell(int64_t x, int64_t y, grid::GridAxis::Hit& column, grid::GridAxis::Hit& row) {
    int64_t firstRow = 0, firstColumn = 0;
    TopRowLeftColumn(firstRow, firstColumn);
    // A grid not yet given its canvas lays nothing out past the point.
    column = ColumnAxis().HitAt(firstColumn, x, fCanvas ? CanvasWidth() : 0);
    row = RowAxis().HitAt(firstRow, y, fCanvas ? CanvasHeight() : 0);
}

void TGrid::StoreHit(const grid::GridAxis::Hit& hit, int64_t& index, int64_t& low, int64_t& high) {
    if (hit.index <= 0) return;
    index = hit.index;
    low = hit.low;
    high = hit.high;
}

void TGrid::GetSelection() {
    if (fSelectedColumn <= 0 || fSelectedRow <= 0) {
        fSelectedColumn = 0;
        fSelectedRow = 0;
        return;
    }
    int64_t firstRow = 0, firstColumn = 0;
    TopRowLeftColumn(firstRow, firstColumn);
    const grid::GridAxis::Hit column = ColumnAxis().SpanOf(firstColumn, fSelectedColumn);
    const grid::GridAxis::Hit row = RowAxis().SpanOf(firstRow, fSelectedRow);
    fSelectionLeft = column.low;
    fSelectionRight = column.high;
    fSelectionTop = row.low;
    fSelectionBottom = row.high;
}

void TGrid::OpenEditField(int64_t column, int64_t row) {
    fw::TextField& field = *fEditField;
    // Text that is replaced goes unselected first: a screen reader, still on the editor, would
    // take its replacement for the user deleting a selection. Text kept keeps its caret.
    const fw::Text value = ReadValue(column, row);
    if (field.GetText() != value) field.SetSelLength(0);
    // The limit comes first: the field cuts what it is given to the limit it has.
    field.SetLimitText(EditorLimit(fCellLimitText(column, row), value));
    field.SetText(value);
    field.SetTextColor(fCellTextColor(column, row));
    field.SetFont(fCellTextFont(column, row), static_cast<double>(fCellTextSize(column, row)),
                  fCellTextBold(column, row), fCellTextItalic(column, row), fCellTextUnderline(column, row));
    switch (fCellTextJustify(column, row)) {
    case -2:
        field.SetAlignment(fw::RectControl::Align::Left);
        break;
    case 1:
        field.SetAlignment(fw::RectControl::Align::Center);
        break;
    case -1:
        field.SetAlignment(fw::RectControl::Align::Right);
        break;
    default:
        break;
    }
    // Taking the focus selects the whole text once the focus is announced: selected before,
    // the caret's move would reach a screen reader ahead of the focus, and it would take that
    // move for the arrival and say the text without the editor's name.
    field.SetVisible(true);
    field.SetFocus();
    Opened(field, column, row);
    fEditor.shownText = field.GetText();
}

int TGrid::EditorLimit(int64_t cellLimit, const fw::Text& value) {
    if (cellLimit <= 0) return 0;
    const int64_t length = static_cast<int64_t>(value.Length());
    return static_cast<int>(std::min<int64_t>(std::max(cellLimit, length), std::numeric_limits<int>::max()));
}

int64_t TGrid::ListEditorHeight(int64_t rowHeight, int64_t least) {
    return std::max({rowHeight - 6, least, int64_t{1}});
}

int64_t TGrid::EditorTop(int64_t placed, int64_t height) const {
    const int64_t canvasTop = fCanvas->Top();
    return std::max(canvasTop, std::min(placed, canvasTop + CanvasHeight() - height));
}

void TGrid::Opened(fw::RectControl& editor, int64_t column, int64_t row) {
    fEditor = OpenEditor{&editor, column, row, -1, fw::Text()};
    fControlHasFocus = true;
}

void TGrid::ShowSelection() {
    SaveSelection(); // an editor still open keeps its text: it is stored before it is filled again
    const int64_t c = fSelectedColumn, r = fSelectedRow;
    if (r <= 0 || c <= 0 || !fCellEnabled(c, r)) return;
    // A cell in a hidden row or column has no place on screen for an editor.
    if (!fColumnVisible(c) || !fRowVisible(r)) return;
    if (!fCanvas) throw fw::NilObjectException();
    int64_t cellTop = fSelectionTop, cellBottom = fSelectionBottom, cellLeft = fSelectionLeft,
            cellRight = fSelectionRight;
    CutToShownPart(cellTop, cellBottom, RowAxis().HeaderSize(), CanvasHeight());
    CutToShownPart(cellLeft, cellRight, ColumnAxis().HeaderSize(), CanvasWidth());
    const int64_t top = fCanvas->Top() + cellTop, left = fCanvas->Left() + cellLeft;
    const int64_t w = cellRight - cellLeft, h = cellBottom - cellTop;
    const int64_t type = fCellType(c, r);
    if (type == grid::CellType::EditField && fEditField) {
        const int64_t fieldHeight = fEditField->Height();
        fEditField->SetBounds(
            static_cast<int>(left),
            static_cast<int>(EditorTop(top + 2 + std::max<int64_t>(0, (h - fieldHeight) / 2), fieldHeight)),
            static_cast<int>(w), static_cast<int>(fieldHeight));
        OpenEditField(c, r);
    } else if (type == grid::CellType::PopupMenu && fPopupMenu) {
        const int64_t height = ListEditorHeight(h, fPopupMenuHeight);
        fPopupMenu->SetBounds(static_cast<int>(left + 3), static_cast<int>(EditorTop(top + 2, height)),
                              static_cast<int>(w - 6), static_cast<int>(height));
        const fw::Text value = ReadValue(c, r);
        FillRows(*fPopupMenu, fCellChoices(c, r), value);
        fPopupMenu->SetListIndex(static_cast<int>(ViewConst::IndexOfPopup(fPopupMenu, value)));
        fPopupMenu->SetFont(fCellTextFont(c, r), static_cast<double>(fCellTextSize(c, r)), fPopupMenu->Bold(),
                            fPopupMenu->Italic(), fPopupMenu->Underline());
        fPopupMenu->SetVisible(true);
        fPopupMenu->SetFocus();
        Opened(*fPopupMenu, c, r);
        fEditor.shownIndex = fPopupMenu->ListIndex();
    } else if (type == grid::CellType::ComboBox && fComboBox &&
               !(fComboboxOrEditField && fComboboxOrEditFieldUseEdit)) {
        const int64_t height = ListEditorHeight(h, fComboBoxHeight);
        fComboBox->SetBounds(static_cast<int>(left + 3), static_cast<int>(EditorTop(top + 3, height)),
                             static_cast<int>(w - 6), static_cast<int>(height));
        const fw::Text value = ReadValue(c, r);
        FillRows(*fComboBox, fCellChoices(c, r), value);
        fComboBox->SetText(value);
        fComboBox->SetFont(fCellTextFont(c, r), static_cast<double>(fCellTextSize(c, r)), fComboBox->Bold(),
                           fComboBox->Italic(), fComboBox->Underline());
        fComboBox->SetVisible(true);
        fComboBox->SetFocus();
        fComboBox->SetSelStart(fComboBox->SelLength());
        fComboBox->SetSelLength(0);
        Opened(*fComboBox, c, r);
        fEditor.shownText = fComboBox->GetText();
    } else if (type == grid::CellType::ComboBox && fComboBox) {
        if (!fEditField) throw fw::NilObjectException();
        const int64_t height = h < kLeastEditorRow ? fEditField->Height() : h;
        fEditField->SetBounds(static_cast<int>(left), static_cast<int>(EditorTop(top, height)),
                              static_cast<int>(w), static_cast<int>(height));
        OpenEditField(c, r);
    }
}

// The editor's content when the user changed it; nothing for a visit (the editor still
// shows what it showed at opening: a popup's row, a field's or combo box's text).
std::optional<fw::Text> TGrid::EditedText() const {
    if (fEditor.control == fPopupMenu) {
        if (fPopupMenu->ListIndex() == fEditor.shownIndex) return std::nullopt;
        return fPopupMenu->GetText();
    }
    const fw::Text text = fEditor.control == fComboBox ? fComboBox->GetText() : fEditField->GetText();
    if (text.Bytes() == fEditor.shownText.Bytes() && text.GetEncoding() == fEditor.shownText.GetEncoding())
        return std::nullopt;
    return text;
}

void TGrid::SaveSelection() {
    if (!fControlHasFocus) return;
    if (!fEditor.IsOpen()) {
        fControlHasFocus = false;
        return;
    }
    const OpenEditor editor = fEditor;
    const int64_t c = editor.column, r = editor.row;
    // The text goes into the cell the editor was opened on, and only while that cell is
    // there and editable; a cell disabled or hidden behind the grid's back drops it.
    const bool storable =
        c <= fColumnCount && r <= fRowCount && fCellEnabled(c, r) && fColumnVisible(c) && fRowVisible(r);
    const std::optional<fw::Text> text = storable ? EditedText() : std::nullopt;
    fEditor = OpenEditor{}; // a commit raised from the events below finds nothing open
    bool changed = false;
    {
        // The editor closes also when the host's handler of the write fails.
        // A handler of the write that opened this same control over another cell keeps it.
        struct Hide {
            const OpenEditor& now;
            fw::RectControl* control;
            ~Hide() {
                if (now.control != control) control->SetVisible(false);
            }
        } hide{fEditor, editor.control};
        if (text) {
            const fw::Text old = ReadValue(c, r);
            changed = !old.EqualsIgnoreCase(*text);
            WriteValue(c, r, *text);
        }
    }
    if (editor.control == fComboBox) Control().Draw();
    if (changed) Control().DoCellChanged(c, r);
    // A handler of CellChanged may have opened the next editor: it stays open.
    if (!fEditor.IsOpen()) fControlHasFocus = false;
}

void TGrid::CommitEditAt(int64_t column, int64_t row) {
    if (fEditor.IsOn(column, row)) SaveSelection();
}

void TGrid::CommitAndCloseEdit() {
    SaveSelection();
    EndEdit();
}

void TGrid::CommitEditInside(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow) {
    if (fEditor.IsOpen() && firstColumn <= fEditor.column && fEditor.column <= lastColumn &&
        firstRow <= fEditor.row && fEditor.row <= lastRow)
        SaveSelection();
}

// The grid takes the focus back from its own open editor when the user presses elsewhere
// on it: the editor's text is committed then, before the press moves the selection, and
// the editor is not opened again over the old cell.
void TGrid::GotFocus() {
    if (fControlHasFocus)
        SaveSelection();
    else
        ShowSelection();
    Draw(true);
}

void TGrid::LostFocus() {
    SaveSelection();
    Draw(true);
    fw::SetMouseCursor(fw::Cursor::Default);
}

void TGrid::ControlChanged() {
    SaveSelection();
    Draw(true);
    if (fZuGrid) fZuGrid->DoCellChanged(fSelectedColumn, fSelectedRow);
}

void TGrid::ComboboxChanged() {
    if (!fComboboxOrEditField) return;
    SaveSelection();
    fComboboxOrEditFieldUseEdit = true;
    ShowSelection();
}
