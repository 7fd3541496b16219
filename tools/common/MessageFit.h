#pragma once
// The tools' message boxes sized to their text: the message label as wide as its longest
// line (within the design's width) and as high as its lines, the window around it and its
// visible buttons side by side at the right end of the row under it.
#include "kit/MessageModal.h"

namespace ViewConst {

// Leaves the box at its design size when no text can be measured (no drawing library).
void FitMessageToText(MessageModal& box, const fw::Text& text);

} // namespace ViewConst
