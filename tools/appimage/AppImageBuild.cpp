#include "tools/appimage/AppImageBuild.h"

#include "framework/core/Process.h"
#include "kit/FileIdentity.h"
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
#include "tools/common/TreeCopy.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// A fresh AppDir, opened as it is made, and its usr folder. The old one is removed
// without following a link inside it (a link at its place goes as a link); one that cannot
// be removed is never merged with the new one.
toolparts::OpenFolder AppImageBuild::MakeFolders() const {
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(Absolute(p_.output).ToUTF8());
    const std::string name = ViewConst::ExtractFileName(AppDirPath()).ToUTF8();
    if (!output.IsOpen() || !output.Remove(name)) return toolparts::OpenFolder();
    toolparts::OpenFolder appDir = output.NewFolder(name);
    return appDir.NewFolder("usr").IsOpen() ? std::move(appDir) : toolparts::OpenFolder();
}

// Writes the file through the open AppDir and makes it executable for everyone with chmod,
// given the file through its own descriptor so that no link at its name is followed; false
// when either did not happen.
bool AppImageBuild::WriteExecutable(const toolparts::OpenFolder& appDir, const fw::Text& name,
                                    const fw::Text& text) {
    const mode_t mask = umask(0);
    umask(mask);
    if (!appDir.WriteFile(name.ToUTF8(), text.Bytes(), 0666 & ~mask)) return false;
    const int fd = openat(appDir.Descriptor(), name.ToUTF8().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
    const fw::ProcessResult chmod = fw::RunProgram({"chmod", "a+x", "--", fw::Text(self)});
    close(fd);
    return chmod.started && chmod.exitCode == 0;
}

bool AppImageBuild::MakeAppDir() {
    const fw::Text appDir = AppDirPath();
    // AppRun starts the executable where the copy puts it.
    const fw::Text executable = PathBelowSource(p_.source, p_.executable);
    if (executable.IsEmpty()) return Fail(kExecutableOutsideSource);
    if (!InputsOutsideAppDir(appDir)) return false;
    // The copy stores what links lead to and passes over what it cannot reproduce (a
    // dangling or looping link, an unreadable entry, a FIFO, a socket, a device): such a
    // source stops the build here, named on standard error, instead of giving an AppDir
    // with entries missing. An entry that leads into the output folder would copy an
    // earlier build into this one: it is refused, named in the message.
    const char* const binFailure = "Cannot Create bin folder.";
    if (!ViewConst::DirectoryExists(p_.source)) return Fail(binFailure);
    switch (toolparts::CheckSourceTree(p_.source, toolparts::TopLevelHidden::Walked, binFailure,
                                       Absolute(p_.output))) {
    case toolparts::SourceCheck::HoldsOutput:
        return false;
    case toolparts::SourceCheck::Broken:
        return Fail(binFailure);
    case toolparts::SourceCheck::Whole:
        break;
    }
    // Every folder of the AppDir is opened once, without following links, and every file
    // written through it: a link swapped in meanwhile is never followed.
    const toolparts::OpenFolder folder = MakeFolders();
    if (!folder.IsOpen()) return Fail("Error Creating AppDir folder.");
    toolparts::TreeCopy copier;
    copier.PassOver(appDir.ToUTF8()); // an AppDir inside the source is not copied into itself
    const toolparts::OpenFolder bin = folder.Existing("usr").NewFolder("bin");
    if (!copier.Copy(p_.source.ToUTF8(), bin)) return Fail(binFailure);
    const fw::Text iconName = ViewConst::ExtractFileName(p_.applicationIcon);
    if (!folder.CopyFileIn(iconName.ToUTF8(), p_.applicationIcon.ToUTF8())) return Fail("Cannot copy icon.");
    bool ok = true;
    const fw::Text entry = DesktopEntryText(p_.applicationName, p_.executable, iconName, p_.category);
    if (!WriteExecutable(folder, p_.applicationName + ".desktop", entry))
        ok = Fail("Error Creating Desktop file.");
    if (!WriteExecutable(folder, "AppRun", AppRunText(executable))) ok = Fail("Error Creating AppRun file.");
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
