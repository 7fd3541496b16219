#pragma once
// Where a builder tool keeps its options file.
#include "framework/core/Text.h"

namespace ViewConst {

// The options file's full path: the user's preferences folder, "Brackwell", and the
// application's short version text followed by ".ini". Makes the preferences folder and
// "Brackwell" (with their parents) when missing, and moves an options file left directly in
// the preferences folder into "Brackwell". Never makes the options file itself.
fw::Text GetOptionName();

} // namespace ViewConst
