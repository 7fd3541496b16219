#pragma once
// Sarnfold's checks of the three paths shown before a build. The first failing check
// shows its message; true when all pass. An output folder that is the source folder or lies
// inside it fails last: the archive would hold the output being built.
#include "framework/core/Text.h"

namespace assembler {

bool CheckFieldData(const fw::Text& source, const fw::Text& application, const fw::Text& output);

} // namespace assembler
