#include "tools/assembler/FieldCheck.h"

#include "kit/KitFiles.h"
#include "tools/assembler/OutputFolderBuild.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/ToolMessage.h"

namespace assembler {
namespace {

// The folder the build writes in, <output>/<application name>; empty when the application
// path names no file (the build refuses that itself).
fw::Text ApplicationFolder(const fw::Text& application, const fw::Text& output) {
    const OutputFolderBuild build(fw::Text(), application, output, fw::Text());
    return build.ApplicationName().IsEmpty() ? fw::Text() : build.ApplicationFolder();
}

} // namespace

bool CheckFieldData(const fw::Text& source, const fw::Text& application, const fw::Text& output) {
    const fw::Text applicationFolder = ApplicationFolder(application, output);
    const toolparts::Overlap overlap = toolparts::FolderOverlap(applicationFolder, source);
    const struct {
        bool fails;
        const char* message;
        fw::Text path;
    } checks[] = {
        {source.IsEmpty(), "Source Folder Path Empty", {}},
        {!ViewConst::DirectoryExists(source), "Source Folder Missing", {}},
        {application.IsEmpty(), "Application Path Empty", {}},
        {!ViewConst::FileExists(application), "Application Missing", {}},
        {output.IsEmpty(), "Output Folder Path Empty", {}},
        {!ViewConst::DirectoryExists(output), "Output Folder Missing", {}},
        {toolparts::OutputInsideSource(output, source), toolparts::kOutputInsideSource, {}},
        // The application folder an earlier build made, reached by any route: the source at
        // it or inside it, or it inside the source through a link.
        {overlap == toolparts::Overlap::OutputInSource, toolparts::kOutputInsideSource, applicationFolder},
        {overlap == toolparts::Overlap::SourceInOutput, toolparts::kSourceInsideOutput, applicationFolder},
    };
    for (const auto& check : checks) {
        if (!check.fails) continue;
        ViewConst::ToolMessage(check.path.IsEmpty() ? fw::Text(check.message)
                                                    : fw::Text(check.message) + "\n\n" + check.path);
        return false;
    }
    return true;
}

} // namespace assembler
