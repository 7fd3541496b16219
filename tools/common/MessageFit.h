#pragma once
// The tools' message boxes sized to their text: the message label as wide as its longest
// line (within the design's width) and as high as its lines, the window around it and its
// visible buttons side by side at the right end of the row under it.
#include "kit/MessageModal.h"

namespace ViewConst {

// Leaves the box at its design size when no text can be measured (no drawing library). The
// label is at most the design's 177 high, or mostHeight when that is given (a list that the
// user has to see whole).
void FitMessageToText(MessageModal& box, const fw::Text& text, int mostHeight = 0);

} // namespace ViewConst
