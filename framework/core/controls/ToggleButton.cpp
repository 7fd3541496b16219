/*
 * Sets up a toggle button from its design and stores its caption, marking the shown content as
 * changed.
 */
#include "framework/core/controls/ToggleButton.h"

namespace fw {

void ToggleButton::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    SetCaption(d.caption);
    SetValue(d.value);
}

void ToggleButton::SetCaption(const Text& c) {
    caption_ = c;
    Changed(Prop::Content);
}

} // namespace fw
