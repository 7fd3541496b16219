/*
 * Fills an AppImageProject from record n of the saved records. The texts are copied as stored, the
 * build steps are read as a number and the code-sign flag is read from its text. The caller
 * supplies appimagetool's path.
 */
#include "tools/appimage/AppImageProject.h"

#include "tools/appimage/AppImageFields.h"

namespace appimage {

AppImageProject SavedProject(const toolrecords::ProjectRecordSet& records, int64_t n,
                             const fw::Text& appImageTool) {
    AppImageProject p;
    p.source = records.Value(kSource, n);
    p.executable = records.Value(kExecutable, n);
    p.output = records.Value(kOutput, n);
    p.applicationName = records.Value(kApplicationName, n);
    p.category = records.Value(kCategory, n);
    p.applicationIcon = records.Value(kApplicationIcon, n);
    p.appImageName = records.Value(kAppImageName, n);
    // The stored text is converted through fw::Val. The values 0, 1 and 2 stand for full build,
    // AppDir only and AppImage only.
    p.buildSteps = static_cast<int64_t>(fw::Val(records.Value(kBuildSteps, n)));
    // Only the exact text "true" turns signing on, and any other value leaves it off.
    p.codeSign = records.Value(kCodeSign, n) == fw::Text("true");
    p.appImageTool = appImageTool;
    return p;
}

} // namespace appimage
