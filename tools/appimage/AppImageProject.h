#pragma once
// The values of one Galdeck record that a build reads, as the record set holds them once the
// record is saved.
#include "framework/core/Text.h"
#include "tools/common/ProjectRecordSet.h"

#include <cstdint>

namespace appimage {

struct AppImageProject {
    fw::Text source, executable, output, applicationName, category, applicationIcon, appImageName;
    int64_t buildSteps = 0;
    bool codeSign = false;
    fw::Text appImageTool;
};

// Record n of the set, with the appimagetool path that all records share.
AppImageProject SavedProject(const toolrecords::ProjectRecordSet& records, int64_t n,
                             const fw::Text& appImageTool);

} // namespace appimage
