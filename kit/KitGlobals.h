#pragma once
// The kit's process-wide globals and its start-up call. Main thread only.
#include "framework/core/Random.h"
#include "framework/core/Text.h"

#include <cstdint>
#include <memory>

namespace ViewConst {

extern fw::Text gLineBreak;                 // a line feed once GlobalsZu::ZuAppInit has run
extern std::shared_ptr<fw::Random> gRandom; // the program's one generator, made by ZuAppInit
extern bool gDebugConsole;                  // the debug log switch (the runtime's carrier scan sets it)
extern fw::Text gDebugStr;                  // the last message given to DebugConsole
extern bool gIsQuitting;                    // stays false: nothing sets it
extern fw::Text MirrowbyRuntimeFolderPath;  // folder put in front of the help controller's paths

} // namespace ViewConst

namespace GlobalsZu {

extern bool gZuAppInit;       // true once ZuAppInit has run
extern int64_t gConflictType; // pending kit error: 0 none, 999 the free text, else a message key
extern fw::Text gErrorString; // the free text of kit error 999

// The kit's start-up: the line break, a new random generator, the initialised flag.
void ZuAppInit();

} // namespace GlobalsZu
