#include "framework/core/controls/CheckBox.h"

namespace fw {

void CheckBox::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    SetCaption(d.caption);
    SetValue(d.value);
}

void CheckBox::SetCaption(const Text& c) {
    caption_ = c;
    Changed(Prop::Content);
}

void CheckBox::SetValue(bool v) {
    if (v == value_) return;
    value_ = v;
    Changed(Prop::Value);
    if (Action) Action(*this);
}

} // namespace fw
