#include "tools/appimage/AppImageBuild.h"

#include "framework/core/Process.h"
#include "kit/FileIdentity.h"
#include "kit/FolderCopier.h"
#include "kit/KitError.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitGlobals.h"
#include "kit/KitPaths.h"
#include "tools/appimage/AppDirTexts.h"
#include "tools/appimage/AppImageFields.h"
#include "tools/appimage/ExecutablePlace.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/SourceTreeCheck.h"
#include "tools/common/ToolMessage.h"

#include <exception>

namespace appimage {
namespace {

// appimagetool runs with ARCH=x86_64 in its environment; the shell passes its own
// positional parameters on unparsed.
constexpr char kToolScript[] = "ARCH=x86_64 exec \"$0\" \"$@\"";

// The path as an absolute one, so that no argument begins with "-".
fw::Text Absolute(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    return item ? item->NativePath() : path;
}

} // namespace

AppImageBuild::AppImageBuild(AppImageProject project) : p_(std::move(project)) {}

fw::Text AppImageBuild::AppDirPath() const {
    return p_.output + "/" + ViewConst::ChangeFileExt(p_.appImageName, ".AppDir");
}

fw::Text AppImageBuild::AppImagePath() const {
    return ViewConst::ChangeFileExt(AppDirPath(), ".AppImage");
}

bool AppImageBuild::Fail(const fw::Text& message) {
    ViewConst::ToolMessage(message);
    return false;
}

bool AppImageBuild::Run() {
    const bool appDir = p_.buildSteps == kFullBuild || p_.buildSteps == kAppDirOnly;
    const bool appImage = p_.buildSteps == kFullBuild || p_.buildSteps == kAppImageOnly;
    if (appDir && !MakeAppDir()) return false;
    return !appImage || MakeAppImage();
}

// The build's inputs that the old AppDir holds: deleting it would delete them with it. A
// link at the AppDir is deleted as a link, but a path through it leads nowhere afterwards,
// so what lies in the link's target counts too. The first one shows its field and its path.
bool AppImageBuild::InputsOutsideAppDir(const fw::Text& appDir) {
    const struct {
        const char* field;
        const fw::Text& path;
    } inputs[] = {{"Source Folder", p_.source},
                  {"Executable", p_.executable},
                  {"Application Icon", p_.applicationIcon},
                  {"AppImageTool", p_.appImageTool}};
    for (const auto& input : inputs)
        if (FileIdentity::IsWithin(input.path, appDir) || FileIdentity::IsWithin(input.path, appDir + "/."))
            return Fail(fw::Text(input.field) + " Inside AppDir" + ViewConst::gLineBreak +
                        ViewConst::gLineBreak + input.path);
    return true;
}

// A fresh AppDir and its usr folder. One that cannot be deleted is never merged with the new one.
bool AppImageBuild::MakeFolders(const fw::Text& appDir) {
    try {
        if (ViewConst::DirectoryExists(appDir)) {
            ViewConst::DeleteFolderOrApp(appDir);
            if (ViewConst::FileExists(appDir)) return false;
        }
        ViewConst::CreateFolder(appDir);
        ViewConst::CreateFolder(appDir + "/usr");
        return ViewConst::DirectoryExists(appDir + "/usr");
    } catch (const std::exception&) {
        return false;
    }
}

// Writes the file and makes it executable for everyone; false when either did not happen.
bool AppImageBuild::WriteExecutable(const fw::Text& path, const fw::Text& text) {
    if (!ViewConst::DataFileWrite(path, text)) return false;
    const fw::ProcessResult chmod = fw::RunProgram({"chmod", "a+x", "--", Absolute(path)});
    return chmod.started && chmod.exitCode == 0;
}

bool AppImageBuild::MakeAppDir() {
    const fw::Text appDir = AppDirPath();
    // AppRun starts the executable where the copy puts it.
    const fw::Text executable = PathBelowSource(p_.source, p_.executable);
    if (executable.IsEmpty()) return Fail(kExecutableOutsideSource);
    if (!InputsOutsideAppDir(appDir)) return false;
    if (!MakeFolders(appDir)) return Fail("Error Creating AppDir folder.");
    // The copy stores what links lead to and passes over what it cannot reproduce (a
    // dangling or looping link, an unreadable entry, a FIFO, a socket, a device): such a
    // source stops the build here, named on standard error, instead of giving an AppDir
    // with entries missing. An AppDir inside the source folder is not copied into itself.
    const char* const binFailure = "Cannot Create bin folder.";
    FolderCopier copier;
    copier.PassOver(appDir);
    if (!ViewConst::DirectoryExists(p_.source) ||
        !toolparts::SourceTreeWhole(p_.source, toolparts::TopLevelHidden::Walked, binFailure) ||
        !copier.Copy(p_.source, appDir + "/usr/bin"))
        return Fail(binFailure);
    const fw::Text iconName = ViewConst::ExtractFileName(p_.applicationIcon);
    if (!ViewConst::CopyFile(p_.applicationIcon, appDir + "/" + iconName)) return Fail("Cannot copy icon.");
    bool ok = true;
    const fw::Text entry = DesktopEntryText(p_.applicationName, p_.executable, iconName, p_.category);
    if (!WriteExecutable(appDir + "/" + p_.applicationName + ".desktop", entry))
        ok = Fail("Error Creating Desktop file.");
    const fw::Text appRun = AppRunText(executable);
    if (!WriteExecutable(appDir + "/AppRun", appRun)) ok = Fail("Error Creating AppRun file.");
    return ok;
}

bool AppImageBuild::MakeAppImage() {
    const fw::Text appDir = AppDirPath();
    if (!ViewConst::DirectoryExists(appDir))
        return Fail(fw::Text("AppDir Folder Missing") + ViewConst::gLineBreak + ViewConst::gLineBreak +
                    appDir);
    std::vector<fw::Text> argv{"/bin/sh", "-c", kToolScript, Absolute(p_.appImageTool), Absolute(appDir)};
    if (p_.codeSign) argv.push_back("--sign");
    argv.push_back(Absolute(AppImagePath()));
    const fw::ProcessResult tool = fw::RunProgram(argv);
    if (tool.started && tool.exitCode == 0) return true;
    fw::Text output = fw::Text(tool.output);
    if (output.IsEmpty()) output = fw::Text("appimagetool ended with exit code ") + fw::Str(tool.exitCode);
    return Fail(output);
}

} // namespace appimage
