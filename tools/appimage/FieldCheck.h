#pragma once
// Galdeck's 14 checks of the fields shown before a build. The first failing check shows
// its message; true when all pass. Names holding "/", or that are "." or "..", and values
// holding a line break fail at their field's check.
#include "tools/appimage/AppImageProject.h"

namespace appimage {

bool CheckFieldData(const AppImageProject& project);

} // namespace appimage
