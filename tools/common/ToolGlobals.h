#pragma once
// The builder tools' globals: which tool is running and its version, for the About box's
// feedback link. Main thread only.
#include "framework/core/Text.h"

namespace ViewConst {

extern fw::Text gAppName;    // the tool's name; set by its About handler (empty at start)
extern fw::Text gAppVersion; // the tool's version text; set together with the name

} // namespace ViewConst
