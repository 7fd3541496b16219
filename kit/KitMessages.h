#pragma once
// The kit's numbered message table and its two message boxes.
#include "framework/core/Text.h"

#include <cstdint>

namespace GlobalsZu {

// A titled row gives its title, two line breaks (ViewConst::gLineBreak) and its body; a
// plain row its text; a key without a row the empty text.
fw::Text MyGetString(int64_t key);
// The error box: shows the pending kit error (gConflictType, and gErrorString for 999) on
// the shared MessageModal with an "OK" button. Code 0 shows nothing. Changes neither global.
void PoseConflictDialog();

} // namespace GlobalsZu

namespace ViewConst {

// Asks the message of the key (999: gErrorString) on a window of its own titled
// "Confirmation" with "Yes" and "No"; true when "Yes" was pressed.
bool YesNoDialog(int64_t key);

} // namespace ViewConst
