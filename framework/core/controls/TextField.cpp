#include "framework/core/TextField.h"

namespace fw {

void TextField::SetText(const Text& t) {
    Text value = t;
    if (MaximumCharacters > 0 && value.Length() > MaximumCharacters) value = value.Left(MaximumCharacters);
    if (value == text_ && value.GetEncoding() == text_.GetEncoding()) return;
    text_ = value;
    Changed(Prop::Content);
    if (TextChange) TextChange(*this);
}

void TextField::UserChangedText(const Text& t) {
    if (t == text_) return;
    text_ = t;
    if (TextChange) TextChange(*this);
}

void TextField::SelectAll() { Changed(Prop::Focus); }

} // namespace fw
