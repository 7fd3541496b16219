/*
 * Applies the design's rectangle and icon, announces icon changes as Picture, and runs Action on
 * Push only while enabled.
 */
#include "framework/core/controls/BevelButton.h"

namespace fw {

void BevelButton::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    SetIcon(d.icon);
}

void BevelButton::SetIcon(PicturePtr picture) {
    icon_ = std::move(picture);
    Changed(Prop::Picture);
}

void BevelButton::Push() {
    if (Enabled() && Action) Action(*this);
}

} // namespace fw
