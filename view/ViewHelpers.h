#pragma once
// Drawing helpers of the module ViewConst: colour text, rectangle arithmetic, the
// double-click interval, popup row lookup and the report of a failed paint. Rectangles
// are top, left, bottom, right; the top and left edges belong to a rectangle, the bottom
// and right edges do not.
#include "framework/core/Color.h"
#include "framework/core/Text.h"

#include <cstdint>

namespace fw {
class PopupMenu;
class Control;
} // namespace fw

namespace ViewConst {

// "r.g.b" in decimal to an opaque colour; missing or non-numeric fields give 0.
fw::Color GetColor(const fw::Text& colorText);

// Shows "Exception in control <name> in window <title>" in a modal box at once. A null
// control or one without a window raises fw::NilObjectException.
void ShowException(const fw::Control* control);
// The form for paint handlers: the same box, shown once after the paint has returned.
// Further failures are not reported while a box is pending or up; a null control or one
// without a window reports nothing, so a paint never raises from here.
void ShowExceptionLater(const fw::Control* control);

// The double-click interval in ticks (60 a second).
int64_t API_GetDblTime();

void InsetRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right, int64_t dx, int64_t dy);
bool PtInRect(int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t x, int64_t y);

// Index of the last row whose text equals the text (ignoring case); -1 when none does.
// A null menu raises fw::NilObjectException.
int64_t IndexOfPopup(const fw::PopupMenu* menu, const fw::Text& text);

} // namespace ViewConst
