#pragma once
// The values of one Galdeck record that a build reads, as the window shows them.
#include "framework/core/Text.h"

#include <cstdint>

namespace appimage {

struct AppImageProject {
    fw::Text source, executable, output, applicationName, category, applicationIcon, appImageName;
    int64_t buildSteps = 0;
    bool codeSign = false;
    fw::Text appImageTool;
};

} // namespace appimage
