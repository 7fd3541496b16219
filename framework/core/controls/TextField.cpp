/*
 * Every text change clamps the selection to the new length and runs TextChange. SetText, used by
 * code and designs, cuts the text to MaximumCharacters and announces Content; UserChangedText
 * takes display edits uncut and unannounced. Both ignore text equal to the current one in value
 * and encoding.
 */
#include "framework/core/controls/TextField.h"

namespace fw {

void TextField::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    Password = d.password;
    MaximumCharacters = d.maximumCharacters;
    ReadOnly = d.readOnly;
    Border = d.border;
    BackgroundColor = d.backgroundColor;
    align_ = d.alignment;
    ApplyStyle();
    // Set after MaximumCharacters, so a longer design text is cut.
    SetText(d.text);
}

void TextField::SetText(const Text& t) {
    Text value = t;
    // A limit of 5 turns abcdefg into abcde; 0 sets no limit.
    if (MaximumCharacters > 0 && value.Length() > MaximumCharacters) value = value.Left(MaximumCharacters);
    if (value == text_ && value.GetEncoding() == text_.GetEncoding()) return;
    text_ = value;
    sel_.Clamp(static_cast<int>(text_.Length()));
    Changed(Prop::Content);
    if (TextChange) TextChange(*this);
}

void TextField::UserChangedText(const Text& t) {
    if (t == text_ && t.GetEncoding() == text_.GetEncoding()) return;
    text_ = t;
    sel_.Clamp(static_cast<int>(text_.Length()));
    if (TextChange) TextChange(*this);
}

void TextField::SetLimitText(int characters) {
    MaximumCharacters = characters;
    ApplyStyle();
}

void TextField::SetAlignment(Align a) {
    align_ = a;
    ApplyStyle();
}

void TextField::SetSelStart(int start) {
    sel_.SetStart(start, static_cast<int>(text_.Length()));
    Changed(Prop::Selection);
}

void TextField::SetSelLength(int length) {
    sel_.SetLength(length, static_cast<int>(text_.Length()));
    Changed(Prop::Selection);
}

void TextField::NativeSelectionChanged(int start, int length) {
    // Clamped, but not announced back to the display.
    sel_.start = start;
    sel_.length = length;
    sel_.Clamp(static_cast<int>(text_.Length()));
}

void TextField::SelectAll() {
    sel_.start = 0;
    sel_.length = static_cast<int>(text_.Length());
    Changed(Prop::Focus);
}

} // namespace fw
