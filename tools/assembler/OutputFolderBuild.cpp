#include "tools/assembler/OutputFolderBuild.h"

#include "framework/core/Process.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/assembler/LinkedTarget.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/SourceTreeCheck.h"
#include "tools/common/ToolMessage.h"

#include <cstdio>

namespace assembler {
namespace {

// The shell only changes folder and expands "*"; both paths arrive as its positional
// parameters, so nothing in them is parsed. "--" keeps entries that begin with "-" from
// being read as options. Links are followed and their targets' content stored; the tree is
// checked first for entries zip would leave out or never finish reading.
constexpr char kZipScript[] = "cd -- \"$1\" && exec zip -rq \"$2\" -- *";

// A folder copy that fails also when the source folder is missing (the kit's copy counts
// a missing source as an empty one).
bool CopyWholeFolder(const fw::Text& from, const fw::Text& to) {
    return ViewConst::DirectoryExists(from) && ViewConst::CopyFolder(from, to);
}

fw::Text AbsolutePath(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    return item ? item->NativePath() : fw::Text();
}

} // namespace

OutputFolderBuild::OutputFolderBuild(fw::Text source, fw::Text application, fw::Text output,
                                     fw::Text assemblerFolder)
    : source_(std::move(source)), application_(std::move(application)), output_(std::move(output)),
      assemblerFolder_(std::move(assemblerFolder)) {}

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

bool OutputFolderBuild::Fail(const char* message) const {
    if (message) ViewConst::ToolMessage(message);
    return false;
}

bool OutputFolderBuild::ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile) {
    const fw::Text source = AbsolutePath(sourceFolder), zip = AbsolutePath(zipFile);
    if (source.IsEmpty() || zip.IsEmpty()) return false;
    if (!toolparts::SourceTreeWhole(source, toolparts::TopLevelHidden::LeftOut, "Source Compression Failed"))
        return false;
    const fw::ProcessResult result = fw::RunProgram({"/bin/sh", "-c", kZipScript, "sh", source, zip});
    return result.started && result.exitCode == 0;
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

bool OutputFolderBuild::CopyRuntime() const {
    const fw::Text runtime = assemblerFolder_ + "TernvaleRT/", libs = LibsFolder() + "/";
    if (!ViewConst::CopyFile(runtime + "TernvaleRT", libs + "TernvaleRT"))
        return Fail("Cannot Copy TernvaleRT");
    if (!CopyWholeFolder(runtime + "TernvaleRT Libs", libs + "TernvaleRT Libs"))
        return Fail("Cannot Copy TernvaleRT Libs");
    if (!CopyWholeFolder(runtime + "TernvaleRT Resources", libs + "TernvaleRT Resources"))
        return Fail("Cannot Copy TernvaleRT Resources");
    if (!CopyWholeFolder(runtime + "Extensions", libs + "Extensions"))
        return Fail("Cannot Copy TernvaleRT Extensions");
    return true;
}

bool OutputFolderBuild::Run() {
    if (!ViewConst::DirectoryExists(TemplateFolder())) return Fail("Skellet Folder Missing");
    // Without a name the application folder would be the output folder or its parent.
    if (ApplicationName().IsEmpty() || LinkInOutput() ||
        !CopyWholeFolder(TemplateFolder(), ApplicationFolder()))
        return Fail("Cannot Write Output");
    const fw::Text archive = ArchivePath(), pending = archive + ".zip";
    // An archive left by an earlier build would otherwise be updated, not replaced.
    ViewConst::DeleteFile(pending);
    if (ViewConst::FileExists(pending) || !ZipFolderToFile(source_, pending))
        return Fail("Source Compression Failed");
    if (!ViewConst::RenameFile(pending, archive)) return Fail(nullptr);
    if (!CopyRuntime()) return false;
    ViewConst::ToolMessage("Success");
    return true;
}

} // namespace assembler
