#include "framework/core/TextArea.h"

namespace fw {

void TextArea::SetText(const Text& t) {
    text_ = t;
    Changed(Prop::Content);
    if (TextChange) TextChange(*this);
}

void TextArea::AppendText(const Text& t) { SetText(text_ + t); }

void TextArea::UserChangedText(const Text& t) {
    if (t == text_) return;
    text_ = t;
    if (TextChange) TextChange(*this);
}

} // namespace fw
