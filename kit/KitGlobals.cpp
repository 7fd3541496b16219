/*
 * Defines the kit's globals with their start values. gLineBreak and gRandom stay empty until
 * ZuAppInit fills them and sets gZuAppInit.
 */
#include "kit/KitGlobals.h"

namespace ViewConst {

fw::Text gLineBreak;
std::shared_ptr<fw::Random> gRandom;
bool gDebugConsole = false;
fw::Text gDebugStr;
bool gIsQuitting = false;
fw::Text MirrowbyRuntimeFolderPath;

} // namespace ViewConst

namespace GlobalsZu {

bool gZuAppInit = false;
int64_t gConflictType = 0;
fw::Text gErrorString;

void ZuAppInit() {
    ViewConst::gLineBreak = fw::Text("\n");
    ViewConst::gRandom = std::make_shared<fw::Random>();
    gZuAppInit = true;
}

} // namespace GlobalsZu
