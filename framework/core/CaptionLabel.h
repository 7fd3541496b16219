#pragma once
// The label that names a control showing no caption of its own, found by the window's
// layout as a reader of the window sees it now. A label names only its neighbour: the nearest
// shown control to its right on its row, or, with nothing to its right, the nearest shown
// control just below it over its columns. Whatever stands nearest (a button, another label, a
// second field) is its neighbour, so a label never reaches past it; hidden controls and empty
// labels stand nowhere, and a hidden control takes no name until it is shown.
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"

#include <unordered_map>

namespace fw {

// Every control that a label names, with that label; each label names one control at most.
// A control that names itself (NamedByLabel false) or has an AccessibleName takes none.
std::unordered_map<const RectControl*, Label*> CaptionLabels(const Window& window);

// The label that names the control, or null.
Label* CaptionLabelOf(const Window& window, const RectControl& control);

} // namespace fw
