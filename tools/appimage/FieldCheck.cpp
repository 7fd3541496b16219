/*
 * Runs the pre-build checks on a project's fields in a fixed order and reports only the first
 * failure in a message box. FirstFailure computes every check's condition while building its
 * table, before any is looked at. So later checks still run when an earlier one fails, for example
 * PathBelowSource on an empty source. CheckFieldData turns any std::exception thrown by those
 * checks into one general message.
 */
#include "tools/appimage/FieldCheck.h"

#include "kit/KitFiles.h"
#include "kit/KitText.h"
#include "tools/appimage/ExecutablePlace.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/ToolMessage.h"

#include <exception>

namespace appimage {
namespace {

// Scans the raw bytes for either LF or CR, so CRLF, a lone CR and a lone LF all count as a break.
bool HasLineBreak(const fw::Text& text) {
    const std::string& b = text.Bytes();
    return b.find('\n') != std::string::npos || b.find('\r') != std::string::npos;
}

// Returns the message of the first entry whose condition is true, or null when none is. The entry
// order alone sets which message wins.
const char* FirstFailure(const AppImageProject& p) {
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {p.source.IsEmpty(), "Source Folder Path Empty"},
        {HasLineBreak(p.source) || !ViewConst::DirectoryExists(p.source), "Source Folder Missing"},
        {p.executable.IsEmpty(), "Executable Path Empty"},
        {HasLineBreak(p.executable) || !ViewConst::FileExists(p.executable), "Executable File Missing"},
        {PathBelowSource(p.source, p.executable).IsEmpty(), kExecutableOutsideSource},
        {p.output.IsEmpty(), "Output Folder Path Empty"},
        {HasLineBreak(p.output) || !ViewConst::DirectoryExists(p.output), "Output Folder Missing"},
        {toolparts::OutputInsideSource(p.output, p.source), toolparts::kOutputInsideSource},
        {!toolparts::IsOneFileName(p.applicationName) || HasLineBreak(p.applicationName),
         "Invalid Application Name"},
        {p.category.IsEmpty() || HasLineBreak(p.category), "Invalid Category"},
        {p.applicationIcon.IsEmpty(), "Application Icon Path Empty"},
        {HasLineBreak(p.applicationIcon) || !ViewConst::FileExists(p.applicationIcon),
         "Application Icon File Missing"},
        {!toolparts::IsOneFileName(p.appImageName) || HasLineBreak(p.appImageName), "Invalid AppImage Name"},
        {ViewConst::Pos(".AppImage", p.appImageName) == 0,
         "AppImage Name should include the file extension .AppImage"},
        {p.appImageTool.IsEmpty(), "AppImageTool Undefined"},
        {HasLineBreak(p.appImageTool) || !ViewConst::FileExists(p.appImageTool), "AppImageTool Missing"},
    };
    // Because of the order, an empty source gives "Source Folder Path Empty" and never "Source
    // Folder Missing", though both conditions may hold.
    for (const auto& check : checks)
        if (check.fails) return check.message;
    return nullptr;
}

} // namespace

// True only when no check fails; on a failure or a caught exception it shows the message and
// returns false.
bool CheckFieldData(const AppImageProject& project) {
    const char* failure = nullptr;
    try {
        failure = FirstFailure(project);
    } catch (const std::exception&) {
        failure = "Error checking fields.";
    }
    // A null result means the scan reached the end of the table.
    if (!failure) return true;
    ViewConst::ToolMessage(failure);
    return false;
}

} // namespace appimage
