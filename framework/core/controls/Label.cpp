#include "framework/core/controls/Label.h"

namespace fw {

void Label::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    Multiline = d.multiline;
    Selectable = d.selectable;
    Transparent = d.transparent;
    SetText(d.text);
    SetAlignment(d.alignment);
}

void Label::SetText(const Text& t) {
    text_ = t;
    Changed(Prop::Content);
}

void Label::SetAlignment(Align a) {
    align_ = a;
    Changed(Prop::Style);
}

} // namespace fw
