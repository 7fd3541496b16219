/*
 * Code changes through SetText announce Content and run TextChange; user edits only run
 * TextChange.
 */
#include "framework/core/controls/TextArea.h"

namespace fw {

void TextArea::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    ReadOnly = d.readOnly;
    ScrollbarVertical = d.scrollbarVertical;
    ScrollbarHorizontal = d.scrollbarHorizontal;
    Border = d.border;
    DisplayLimit = d.displayLimit;
    Changed(Prop::Style);
    // Empty text over empty text is skipped, so a plain design fires no TextChange.
    if (!d.text.IsEmpty() || !text_.IsEmpty()) SetText(d.text);
}

void TextArea::SetText(Text t) {
    text_ = std::move(t);
    Changed(Prop::Content);
    if (TextChange) TextChange(*this);
}

void TextArea::AppendText(const Text& t) {
    SetText(text_ + t);
}

void TextArea::UserChangedText(const Text& t) {
    // Only user edits skip unchanged text; SetText fires even then.
    if (t == text_) return;
    text_ = t;
    if (TextChange) TextChange(*this);
}

} // namespace fw
