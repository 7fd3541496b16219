/*
 * Storage for the running tool's name and version text, empty until set.
 */
#include "tools/common/ToolGlobals.h"

namespace ViewConst {

fw::Text gAppName;
fw::Text gAppVersion;

} // namespace ViewConst
