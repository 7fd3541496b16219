#pragma once
// Sarnfold's checks of the three paths of the record a build builds. The first failing check
// shows its message; true when all pass. The source may not hold what the build writes, by any
// route: an output folder that is the source folder or lies inside it, an application folder
// (<output>/<application name>) that is the source or lies inside it (through a link), and a
// source inside the application folder fail last, the application folder's path named: the
// archive would hold the output being built.
#include "framework/core/Text.h"

namespace assembler {

bool CheckFieldData(const fw::Text& source, const fw::Text& application, const fw::Text& output);

} // namespace assembler
