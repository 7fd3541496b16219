/*
 * Keeps the row texts and the selected index in step: inserting or removing rows shifts listIndex_
 * so the same row stays selected, and removing that row clears the selection. Each row edit
 * records a RowChange before announcing Rows. Selection changes end in the virtual
 * SelectionChanged, which here runs Change.
 */
#include "framework/core/controls/PopupMenu.h"

namespace fw {

void PopupMenu::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    DeleteAllRows();
    for (const auto& row : d.rows)
        AddRow(row);
    // Rows are filled before the index is set, because SetListIndex checks the index against
    // ListCount.
    SetListIndex(d.listIndex);
}

void PopupMenu::CheckRow(int index) const {
    if (index < 0 || index >= ListCount()) throw OutOfBoundsException();
}

void PopupMenu::RowsChanged(RowChange::Kind kind, int index) {
    rowChange_ = {kind, index};
    Changed(Prop::Rows);
}

void PopupMenu::AddRow(const Text& text) {
    rows_.push_back(text);
    RowsChanged(RowChange::Kind::Inserted, ListCount() - 1);
}

void PopupMenu::InsertRow(int index, const Text& text) {
    if (index < 0 || index > ListCount()) throw OutOfBoundsException();
    rows_.insert(rows_.begin() + index, text);
    // The selected row stays selected; only its number moves.
    if (listIndex_ >= index) ++listIndex_;
    RowsChanged(RowChange::Kind::Inserted, index);
}

void PopupMenu::RemoveRow(int index) {
    CheckRow(index);
    rows_.erase(rows_.begin() + index);
    const bool removedSelected = index == listIndex_;
    if (removedSelected)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    RowsChanged(RowChange::Kind::Removed, index);
    // SelectionChanged runs only after the row is gone and Rows is announced, so handlers see the
    // shortened list.
    if (removedSelected) SelectionChanged();
}

void PopupMenu::DeleteAllRows() {
    if (rows_.empty()) return;
    rows_.clear();
    const bool hadSelection = listIndex_ >= 0;
    listIndex_ = -1;
    RowsChanged(RowChange::Kind::All, 0);
    if (hadSelection) SelectionChanged();
}

const Text& PopupMenu::List(int index) const {
    CheckRow(index);
    return rows_[index];
}

void PopupMenu::SetList(int index, const Text& text) {
    CheckRow(index);
    rows_[index] = text;
    RowsChanged(RowChange::Kind::Replaced, index);
}

void PopupMenu::SetListIndex(int index) {
    if (index != -1) CheckRow(index);
    // Choosing the current row again fires nothing.
    if (index == listIndex_) return;
    listIndex_ = index;
    Changed(Prop::Value);
    SelectionChanged();
}

Text PopupMenu::GetText() const {
    return listIndex_ >= 0 ? rows_[listIndex_] : Text();
}

void PopupMenu::NativeChosen(int index) {
    // Bad indices from the display are dropped instead of throwing.
    if (index < -1 || index >= ListCount()) return;
    SetListIndex(index);
}

void PopupMenu::SelectionChanged() {
    if (Change) Change(*this);
}

} // namespace fw
