#pragma once
// Galdeck's field set: seven texts, the build steps (kept by "Clear Record") and the
// code-sign flag of each record.
#include "tools/common/RecordField.h"

#include <vector>

namespace appimage {

enum Field : size_t {
    kSource,
    kExecutable,
    kOutput,
    kApplicationName,
    kCategory,
    kApplicationIcon,
    kAppImageName,
    kBuildSteps,
    kCodeSign
};

// Build steps of a record.
enum BuildSteps : int64_t { kFullBuild = 0, kAppDirOnly = 1, kAppImageOnly = 2 };

inline std::vector<toolrecords::RecordField> Fields() {
    using toolrecords::FieldKind;
    return {
        {"Source"},
        {"Executable"},
        {"Output"},
        {"ApplicationName"},
        {"Category"},
        {"ApplicationIcon"},
        {"AppImageName"},
        {"BuildSteps", FieldKind::Integer, true, true, false},
        {"CodeSign", FieldKind::Boolean},
    };
}

} // namespace appimage
