#include "framework/core/controls/ComboBox.h"

namespace fw {

void ComboBox::ApplyDesign(const Design& d) {
    PopupMenu::ApplyDesign({d.rect, d.rows, d.rows.empty() ? -1 : d.listIndex});
}

void ComboBox::SetText(const Text& t) {
    SetTextFrom(t, true);
}

void ComboBox::SetTextFrom(const Text& t, bool push) {
    if (t == text_ && t.GetEncoding() == text_.GetEncoding()) return;
    text_ = t;
    sel_.Clamp(static_cast<int>(text_.Length()));
    if (listIndex_ >= 0 && rows_[listIndex_] != text_) {
        listIndex_ = -1;
        if (push) Changed(Prop::Value);
    }
    if (push) Changed(Prop::Content);
    if (Change) Change(*this);
}

// A row was chosen or the chosen row went: the text follows a chosen row, and stays
// as it is when no row is chosen.
void ComboBox::SelectionChanged() {
    if (listIndex_ < 0 || rows_[listIndex_] == text_) return;
    text_ = rows_[listIndex_];
    sel_.Clamp(static_cast<int>(text_.Length()));
    Changed(Prop::Content);
    if (Change) Change(*this);
}

void ComboBox::SetSelStart(int start) {
    sel_.SetStart(start, static_cast<int>(text_.Length()));
    Changed(Prop::Selection);
}

void ComboBox::SetSelLength(int length) {
    sel_.SetLength(length, static_cast<int>(text_.Length()));
    Changed(Prop::Selection);
}

void ComboBox::NativeSelectionChanged(int start, int length) {
    sel_.start = start;
    sel_.length = length;
    sel_.Clamp(static_cast<int>(text_.Length()));
}

} // namespace fw
