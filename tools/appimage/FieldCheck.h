#pragma once
// Galdeck's checks of the fields shown before a build. The first failing check shows its
// message; true when all pass. Names holding "/", or that are "." or "..", and values holding
// a line break fail at their field's check; an executable outside the source folder fails
// after the executable's checks, and an output folder that is the source folder or lies inside
// it after the output folder's.
#include "tools/appimage/AppImageProject.h"

namespace appimage {

bool CheckFieldData(const AppImageProject& project);

} // namespace appimage
