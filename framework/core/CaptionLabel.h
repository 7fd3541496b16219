#pragma once
// The label that names a control showing no caption of its own, found by the window's
// layout as a reader of the window sees it. A label names only its neighbour: the nearest
// control to its right on its row, or, with nothing to its right, the nearest control just
// below it over its columns. Whatever stands nearest (a button, another label, a second
// field) is its neighbour, so a label never reaches past it.
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"

namespace fw {

// Null when the control names itself (NamedByLabel false), has an AccessibleName, or is
// the neighbour of no visible, non-empty label.
Label* CaptionLabelOf(const Window& window, const RectControl& control);

} // namespace fw
