#include "tools/assembler/FieldCheck.h"

#include "kit/KitFiles.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/ToolMessage.h"

namespace assembler {

bool CheckFieldData(const fw::Text& source, const fw::Text& application, const fw::Text& output) {
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {source.IsEmpty(), "Source Folder Path Empty"},
        {!ViewConst::DirectoryExists(source), "Source Folder Missing"},
        {application.IsEmpty(), "Application Path Empty"},
        {!ViewConst::FileExists(application), "Application Missing"},
        {output.IsEmpty(), "Output Folder Path Empty"},
        {!ViewConst::DirectoryExists(output), "Output Folder Missing"},
        {toolparts::OutputInsideSource(output, source), toolparts::kOutputInsideSource},
    };
    for (const auto& check : checks) {
        if (!check.fails) continue;
        ViewConst::ToolMessage(check.message);
        return false;
    }
    return true;
}

} // namespace assembler
