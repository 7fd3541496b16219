/*
 * Applies a button's design, announces caption changes as Content, and runs Action on Push only
 * while the button is enabled.
 */
#include "framework/core/controls/PushButton.h"

namespace fw {

void PushButton::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    Default = d.isDefault;
    Cancel = d.isCancel;
    SetCaption(d.caption);
}

void PushButton::SetCaption(const Text& c) {
    caption_ = c;
    Changed(Prop::Content);
}

void PushButton::Push() {
    if (Enabled() && Action) Action(*this);
}

} // namespace fw
