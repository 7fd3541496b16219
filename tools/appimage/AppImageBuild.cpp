#include "tools/appimage/AppImageBuild.h"

#include "framework/core/Process.h"
#include "kit/FileIdentity.h"
#include "kit/KitError.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitGlobals.h"
#include "kit/KitPaths.h"
#include "tools/appimage/AppDirPlace.h"
#include "tools/appimage/AppDirTexts.h"
#include "tools/appimage/AppImageFields.h"
#include "tools/appimage/ExecutablePlace.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/SourceTreeCheck.h"
#include "tools/common/ToolMessage.h"
#include "tools/common/TreeCopy.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace appimage {
namespace {

// appimagetool runs with ARCH=x86_64 in its environment; the shell passes its own
// positional parameters on unparsed.
constexpr char kToolScript[] = "ARCH=x86_64 exec \"$0\" \"$@\"";
// The work folders' names: this, then sixteen hexadecimal digits.
constexpr char kWorkPrefix[] = ".galdeck-build-";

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
    const bool built = (!appDir || MakeAppDir()) && (!appImage || MakeAppImage());
    work_.Discard();
    return built;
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

// The work folder, taken once per build (after the checks, so a refused build writes nothing).
bool AppImageBuild::TakeWork() {
    if (work_.IsOpen()) return true;
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(Absolute(p_.output).ToUTF8());
    output.RemoveLeftoverFolders(); // earlier versions built in marked private folders here
    work_ =
        toolparts::WorkFolder::Take(output, kWorkPrefix, ViewConst::ExtractFileName(AppImagePath()).ToUTF8());
    if (work_.IsOpen()) return true;
    // What stands at the work folder's name is named, so that the user can move it away.
    const fw::Text path = errno == EEXIST
                              ? Absolute(p_.output) + "/" +
                                    fw::Text(toolparts::WorkFolder::NameFor(
                                        kWorkPrefix, ViewConst::ExtractFileName(AppImagePath()).ToUTF8()))
                              : AppImagePath();
    return Fail(fw::Text("Cannot Write AppImage") + ViewConst::gLineBreak + ViewConst::gLineBreak + path +
                ViewConst::gLineBreak + ViewConst::gLineBreak + fw::Text(work_.Failure()));
}

// A fresh AppDir in the work folder, opened as it is made, with its usr folder.
toolparts::OpenFolder AppImageBuild::MakeFolders() const {
    const std::string name = ViewConst::ExtractFileName(AppDirPath()).ToUTF8();
    toolparts::OpenFolder appDir = work_.Folder().NewFolder(name);
    return appDir.NewFolder("usr").IsOpen() ? std::move(appDir) : toolparts::OpenFolder();
}

// The AppDir made in the work folder takes the old one's place (tools/appimage/AppDirPlace.h);
// a failure shows the path, its cause and what is left.
bool AppImageBuild::PlaceAppDir() {
    const fw::Text outputPath = Absolute(p_.output);
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(outputPath.ToUTF8());
    const std::string name = ViewConst::ExtractFileName(AppDirPath()).ToUTF8();
    const std::string failure =
        output.IsOpen()
            ? appimage::PlaceAppDir(work_.Folder(), output, name,
                                    {outputPath.ToUTF8(), outputPath.ToUTF8() + "/" + work_.Name()})
            : AppDirPath().ToUTF8() + "\n\n" + std::strerror(errno) + ".\n\nThe new AppDir is not kept.";
    if (failure.empty()) return true;
    return Fail(fw::Text("Error Creating AppDir folder.\n\n") + fw::Text(failure));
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
    if (!toolparts::SourceTreeReady(p_.source, toolparts::TopLevelHidden::Walked, binFailure,
                                    {Absolute(p_.output).ToUTF8(), Absolute(appDir).ToUTF8()}))
        return false;
    // The AppDir is made in the build's work folder and takes the old one's place once whole.
    // Every folder of it is opened once, without following links, and every file written
    // through it: a link swapped in meanwhile is never followed.
    if (!TakeWork()) return false;
    const toolparts::OpenFolder folder = MakeFolders();
    if (!folder.IsOpen()) return Fail("Error Creating AppDir folder.");
    toolparts::TreeCopy copier(binFailure);
    // An AppDir, or the work folder, inside the source is not copied into itself.
    copier.PassOver(appDir.ToUTF8());
    copier.PassOver(work_.Folder().PathOf("."));
    if (!copier.CopyAsFolder(p_.source.ToUTF8(), folder.Existing("usr"), "bin")) return Fail(binFailure);
    const fw::Text iconName = ViewConst::ExtractFileName(p_.applicationIcon);
    if (!folder.CopyFileIn(iconName.ToUTF8(), p_.applicationIcon.ToUTF8())) return Fail("Cannot copy icon.");
    bool ok = true;
    const fw::Text entry = DesktopEntryText(p_.applicationName, p_.executable, iconName, p_.category);
    if (!folder.WriteExecutable((p_.applicationName + ".desktop").ToUTF8(), entry.Bytes()))
        ok = Fail("Error Creating Desktop file.");
    if (!folder.WriteExecutable("AppRun", AppRunText(executable).Bytes()))
        ok = Fail("Error Creating AppRun file.");
    // An AppDir whose desktop entry or AppRun failed still takes its place, as far as it came.
    return PlaceAppDir() && ok;
}

// appimagetool writes the AppImage into the build's work folder, reached through the folder
// held open; the AppImage is then renamed into place, which replaces a link at its name
// instead of writing through it.
bool AppImageBuild::MakeAppImage() {
    const fw::Text appDir = AppDirPath();
    if (!ViewConst::DirectoryExists(appDir))
        return Fail(fw::Text("AppDir Folder Missing") + ViewConst::gLineBreak + ViewConst::gLineBreak +
                    appDir);
    if (!TakeWork()) return false;
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(Absolute(p_.output).ToUTF8());
    const toolparts::OpenFolder& own = work_.Folder();
    const std::string name = ViewConst::ExtractFileName(AppImagePath()).ToUTF8();
    std::vector<fw::Text> argv{"/bin/sh", "-c", kToolScript, Absolute(p_.appImageTool), Absolute(appDir)};
    if (p_.codeSign) argv.push_back("--sign");
    argv.push_back(fw::Text(own.PathOf(name)));
    const fw::ProcessResult tool = fw::RunProgram(argv);
    bool ok = tool.started && tool.exitCode == 0;
    if (!ok) {
        fw::Text text = fw::Text(tool.output);
        if (text.IsEmpty()) text = fw::Text("appimagetool ended with exit code ") + fw::Str(tool.exitCode);
        Fail(text);
    } else if (!PlaceAppImage(own, name, output)) {
        ok = CannotPlaceAppImage(errno);
    }
    work_.Discard();
    return ok;
}

// Only a regular file the tool wrote is moved; a folder at the name makes the move fail.
bool AppImageBuild::PlaceAppImage(const toolparts::OpenFolder& from, const std::string& name,
                                  const toolparts::OpenFolder& output) {
    struct stat made {};
    if (fstatat(from.Descriptor(), name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(made.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return from.MoveInto(name, output, name);
}

bool AppImageBuild::CannotPlaceAppImage(int error) {
    return Fail(fw::Text("Cannot Write AppImage") + ViewConst::gLineBreak + ViewConst::gLineBreak +
                AppImagePath() + ViewConst::gLineBreak + ViewConst::gLineBreak +
                fw::Text(std::strerror(error)));
}

} // namespace appimage
