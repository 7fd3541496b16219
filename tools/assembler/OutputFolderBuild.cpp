#include "tools/assembler/OutputFolderBuild.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Process.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/assembler/LinkedTarget.h"
#include "tools/assembler/ZipEntryNames.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/SourceTreeCheck.h"
#include "tools/common/ToolMessage.h"
#include "tools/common/TreeCopy.h"
#include "tools/common/TreeMove.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace assembler {
namespace {

// The shell only changes folder; both paths arrive as its positional parameters, so nothing
// in them is parsed. zip is given the folder "./" alone and finds every entry itself, so no
// name of the source ever stands on a command line: there is no limit to how many there are,
// and none is read as an option, a pattern or a list of names. Each entry is found as
// "./<path>", so a file named "-" at the top is read, not standard input (as it is when the
// folder is given as "."); zip stores each as its path below the folder. The entries at the top whose names
// begin with "." (and all below them) are left out by the one pattern ".*", which zip matches from the start
// of the stored path. Links are followed and their targets' content stored; the tree is checked for entries
// zip would leave out or never finish reading, and the archive for every entry of the tree.
constexpr char kZipScript[] = "cd -- \"$1\" && exec zip -rq \"$2\" ./ -x '.*'";
// Why a source with no entry to pack fails.
constexpr char kNothingToPack[] =
    "The source folder holds nothing to pack: it is empty, or holds only entries "
    "whose names begin with \".\" at its top, which are left out.";

// The archive's name in "Skellet Libs", and the name zip writes it under (zip adds ".zip").
constexpr char kArchive[] = "SkelletData2";
constexpr char kZipped[] = "SkelletData2.zip";
// The work folders' names: this, then sixteen hexadecimal digits.
constexpr char kWorkPrefix[] = ".sarnfold-build-";
// How often the build looks whether zip has ended.
constexpr int kZipLookMilliseconds = 20;

// A program's words without the blank lines around them.
std::string Trimmed(const std::string& text) {
    const size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return std::string();
    return text.substr(from, text.find_last_not_of(" \t\r\n") + 1 - from);
}

// The system's words for an error number.
fw::Text Reason(int error) {
    return fw::Text(std::strerror(error)) + ".";
}

// The first of the entries (paths below the source, a folder's ending in "/") that the archive
// does not name, without its final "/"; empty when it names them all, nothing when it cannot
// be read.
std::optional<std::string> MissingFromArchive(const std::string& archive,
                                              const std::vector<std::string>& entries) {
    const int fd = open(archive.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const std::optional<std::vector<std::string>> names = fd >= 0 ? ZipEntryNames(fd) : std::nullopt;
    if (fd >= 0) close(fd);
    if (!names) return std::nullopt;
    const std::unordered_set<std::string> stored(names->begin(), names->end());
    for (const std::string& entry : entries)
        if (!stored.count(entry)) return entry.back() == '/' ? entry.substr(0, entry.size() - 1) : entry;
    return std::string();
}

fw::Text AbsolutePath(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    return item ? item->NativePath() : fw::Text();
}

} // namespace

OutputFolderBuild::OutputFolderBuild(fw::Text source, fw::Text application, fw::Text output,
                                     fw::Text assemblerFolder, Pause pause)
    : source_(std::move(source)), application_(std::move(application)), output_(std::move(output)),
      assemblerFolder_(std::move(assemblerFolder)), pause_(std::move(pause)) {
    if (!pause_)
        pause_ = [](int milliseconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        };
}

fw::Text OutputFolderBuild::ApplicationName() const {
    // A trailing "/" names the same application, not the folder that holds it.
    fw::Text path = application_;
    while (path.LenB() > 1 && path.Right(1) == fw::Text("/"))
        ViewConst::DropTrailingPathSeparator(path);
    const fw::Text name = ViewConst::ExtractFileName(path);
    return toolparts::IsOneFileName(name) ? name : fw::Text();
}

fw::Text OutputFolderBuild::ApplicationFolder() const {
    return output_ + "/" + ApplicationName();
}

bool OutputFolderBuild::Fail(const char* message, const fw::Text& path, const fw::Text& cause) {
    work_.Discard();
    fw::Text text(message);
    if (!path.IsEmpty()) text += fw::Text("\n\n") + path;
    if (!cause.IsEmpty()) text += fw::Text("\n\n") + cause;
    ViewConst::ToolMessage(text);
    return false;
}

bool OutputFolderBuild::ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile) {
    const fw::Text source = AbsolutePath(sourceFolder), zip = AbsolutePath(zipFile);
    if (source.IsEmpty() || zip.IsEmpty()) return false;
    std::vector<std::string> entries;
    std::string problem = toolparts::SourceTreeProblem(source.ToUTF8(), toolparts::TopLevelHidden::LeftOut,
                                                       {}, nullptr, &entries);
    if (problem.empty() && entries.empty()) problem = "\"" + source.ToUTF8() + "\": " + kNothingToPack;
    if (!problem.empty()) {
        toolparts::ReportProblem("Source Compression Failed", problem);
        return false;
    }
    fw::RunningProgram zipping = StartZip(source, zip);
    if (!ZipEnded(zipping, nullptr)) return false;
    // zip adds ".zip" to a name that has no extension.
    const std::string written =
        access(zip.ToUTF8().c_str(), F_OK) == 0 ? zip.ToUTF8() : zip.ToUTF8() + ".zip";
    const std::optional<std::string> missing = MissingFromArchive(written, entries);
    if (missing && missing->empty()) return true;
    toolparts::ReportProblem("Source Compression Failed", missing ? "zip left \"" + source.ToUTF8() + "/" +
                                                                        *missing + "\" out of the archive"
                                                                  : "zip wrote no archive that can be read");
    return false;
}

fw::RunningProgram OutputFolderBuild::StartZip(const fw::Text& source, const fw::Text& zipFile) {
    return fw::RunningProgram({"/bin/sh", "-c", kZipScript, "sh", source, zipFile});
}

bool OutputFolderBuild::ZipEnded(fw::RunningProgram& zip, std::string* reason) {
    const fw::ProcessResult result = zip.Wait();
    if (result.started && result.exitCode == 0) return true;
    if (!reason) return false;
    const std::string words = Trimmed(result.output);
    if (!result.started)
        *reason = "zip could not be started";
    else if (!words.empty())
        *reason = words;
    else if (result.termSignal != 0) // killed before it could say anything
        *reason = "zip was ended by signal " + std::to_string(result.termSignal) + " (" +
                  strsignal(result.termSignal) + ")";
    else
        *reason = "zip ended with exit code " + std::to_string(result.exitCode);
    return false;
}

bool OutputFolderBuild::AwaitZip(fw::RunningProgram& zip) const {
    while (!zip.Ended()) {
        if (fw::QuitRequested() || (stopAsked_ && stopAsked_())) return false;
        pause_(kZipLookMilliseconds);
    }
    return true;
}

bool OutputFolderBuild::LinkInOutput() const {
    // The runtime's folder maps onto "Skellet Libs" as its three folders are copied there.
    const fw::Text pairs[][2] = {{TemplateFolder(), ApplicationFolder()},
                                 {assemblerFolder_ + "TernvaleRT", LibsFolder()}};
    for (const auto& pair : pairs) {
        const std::string link = LinkOnCopyPath(pair[0].ToUTF8(), pair[1].ToUTF8());
        if (link.empty()) continue;
        std::fprintf(stderr, "Cannot Write Output: \"%s\" is a link\n", link.c_str());
        return true;
    }
    return false;
}

std::string OutputFolderBuild::WithRealPaths(std::string words) const {
    // zip names the archive by the path it was given, which reaches the work folder through
    // this process's descriptor; the user knows it by its place in the output folder.
    const std::string given = work_.Folder().PathOf(""), real = (output_ + "/").ToUTF8() + work_.Name() + "/";
    for (size_t at = words.find(given); at != std::string::npos; at = words.find(given, at + real.size()))
        words.replace(at, given.size(), real);
    return words;
}

bool OutputFolderBuild::ArchiveHoldsAll(const fw::Text& source, const std::vector<std::string>& entries) {
    const std::optional<std::string> missing = MissingFromArchive(work_.Folder().PathOf(kZipped), entries);
    if (!missing)
        return Fail("Source Compression Failed", fw::Text(source_), "zip wrote no archive that can be read.");
    if (missing->empty()) return true;
    const std::string path = source.ToUTF8() + "/" + *missing;
    toolparts::ReportProblem("Source Compression Failed", "zip left \"" + path + "\" out of the archive");
    return Fail("Source Compression Failed", fw::Text(path), "zip left it out of the archive.");
}

bool OutputFolderBuild::CopyRuntime(const toolparts::OpenFolder& libs) {
    const std::string runtime = (assemblerFolder_ + "TernvaleRT/").ToUTF8();
    if (!libs.CopyFileIn("TernvaleRT", runtime + "TernvaleRT"))
        return Fail("Cannot Copy TernvaleRT", fw::Text(runtime + "TernvaleRT"), Reason(errno));
    const struct {
        const char* folder;
        const char* failure;
    } folders[] = {{"TernvaleRT Libs", "Cannot Copy TernvaleRT Libs"},
                   {"TernvaleRT Resources", "Cannot Copy TernvaleRT Resources"},
                   {"Extensions", "Cannot Copy TernvaleRT Extensions"}};
    for (const auto& f : folders) {
        toolparts::TreeCopy copy(f.failure);
        if (!copy.CopyAsFolder(runtime + f.folder, libs, f.folder))
            return Fail(f.failure, {}, fw::Text(copy.Problem()));
    }
    return true;
}

bool OutputFolderBuild::Run() {
    if (!ViewConst::DirectoryExists(TemplateFolder())) return Fail("Skellet Folder Missing");
    // Without a name the application folder would be the output folder or its parent.
    if (ApplicationName().IsEmpty() || LinkInOutput()) return Fail("Cannot Write Output");
    const fw::Text source = AbsolutePath(source_), outputPath = AbsolutePath(output_);
    // Each folder the build writes in is opened once, without following links, and every
    // file is written through it: a link swapped in meanwhile is never followed.
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(outputPath.ToUTF8());
    const int outputError = errno;
    // Earlier versions built in marked private folders here and in the application folder.
    output.RemoveLeftoverFolders();
    output.Existing(ApplicationName().ToUTF8()).RemoveLeftoverFolders();
    work_ = toolparts::WorkFolder::Take(output, kWorkPrefix, ApplicationName().ToUTF8());
    const int workError = output.IsOpen() ? errno : outputError;
    // zip packs the source into the work folder while the source is looked at: an entry
    // that leads into the output folder would pack the build's own result, and one zip would
    // leave out or never finish reading makes an archive that is not whole.
    fw::RunningProgram zip;
    if (work_.IsOpen()) zip = StartZip(source, fw::Text(work_.Folder().PathOf(kZipped)));
    std::string entry;
    std::vector<std::string> entries;
    // The work folder by its descriptor: its name may lead elsewhere by now.
    const std::string workFolder =
        work_.IsOpen() ? "/proc/self/fd/" + std::to_string(work_.Folder().Descriptor()) : std::string();
    const std::string problem = toolparts::SourceTreeProblem(
        source.ToUTF8(), toolparts::TopLevelHidden::LeftOut,
        {outputPath.ToUTF8(), ApplicationFolder().ToUTF8(), workFolder}, &entry, &entries);
    if (!problem.empty() || entries.empty()) zip.Kill();
    if (!problem.empty()) {
        work_.Discard();
        return toolparts::RefuseSource("Source Compression Failed", problem, entry);
    }
    if (entries.empty()) return Fail("Source Compression Failed", source, kNothingToPack);
    if (!work_.IsOpen()) {
        // What stands at the work folder's name is named, so that the user can move it away.
        const fw::Text path =
            workError == EEXIST
                ? outputPath + "/" +
                      fw::Text(toolparts::WorkFolder::NameFor(kWorkPrefix, ApplicationName().ToUTF8()))
                : ApplicationFolder();
        return Fail("Cannot Write Output", path, fw::Text(work_.Failure()));
    }
    // The program quitting, or the window closing, meanwhile ends zip and removes the work folder.
    if (!AwaitZip(zip)) {
        zip.Kill();
        work_.Discard();
        return false;
    }
    std::string reason;
    if (!ZipEnded(zip, &reason))
        return Fail("Source Compression Failed", fw::Text(source_), fw::Text(WithRealPaths(reason)));
    if (!ArchiveHoldsAll(source, entries)) return false;
    // The application folder is put together in the work folder and moved into place whole.
    const toolparts::OpenFolder app = work_.Folder().NewFolder(ApplicationName().ToUTF8());
    if (!app.IsOpen()) return Fail("Cannot Write Output", ApplicationFolder(), Reason(errno));
    toolparts::TreeCopy copy("Cannot Write Output");
    if (!copy.Copy(TemplateFolder().ToUTF8(), app))
        return Fail("Cannot Write Output", {}, fw::Text(copy.Problem()));
    // The template brings "Skellet Libs".
    const toolparts::OpenFolder libs = app.Existing("Skellet Libs");
    if (!libs.IsOpen()) return Fail("Source Compression Failed", LibsFolder(), Reason(errno));
    if (!work_.Folder().MoveInto(kZipped, libs, kArchive))
        return Fail("Cannot Write Output", ArchivePath(), Reason(errno));
    if (!CopyRuntime(libs)) return false;
    toolparts::MoveResult moved;
    if (!toolparts::MoveTree(work_.Folder(), output, ApplicationName().ToUTF8(), moved)) {
        fw::Text cause = Reason(errno);
        if (moved.partly)
            cause +=
                "\n\nThe files moved before it are in place: the application folder now holds part of this "
                "build and part of the one before. Build again once the cause is mended.";
        return Fail("Cannot Write Output", output_ + "/" + fw::Text(moved.failed), cause);
    }
    work_.Discard();
    ViewConst::ToolMessage("Success");
    return true;
}

} // namespace assembler
