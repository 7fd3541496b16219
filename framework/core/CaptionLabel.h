#pragma once
// The label that names a control showing no caption of its own, found by the window's
// layout as a reader of the window sees it: the nearest label on the control's row that ends
// left of it, or else the nearest label just above it over its columns.
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"

namespace fw {

// Null when the control names itself (NamedByLabel false), has an AccessibleName, or has
// no visible, non-empty label beside it or above it.
Label* CaptionLabelOf(const Window& window, const RectControl& control);

} // namespace fw
