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
#include "tools/common/TreeCopy.h"

#include <cstdio>

namespace assembler {
namespace {

// The shell only changes folder and expands "*"; both paths arrive as its positional
// parameters, so nothing in them is parsed. "--" keeps entries that begin with "-" from
// being read as options. Links are followed and their targets' content stored; the tree is
// checked first for entries zip would leave out or never finish reading.
constexpr char kZipScript[] = "cd -- \"$1\" && exec zip -rq \"$2\" -- *";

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
    return RunZip(source, zip);
}

bool OutputFolderBuild::RunZip(const fw::Text& source, const fw::Text& zipFile) {
    const fw::ProcessResult result = fw::RunProgram({"/bin/sh", "-c", kZipScript, "sh", source, zipFile});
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

bool OutputFolderBuild::CopyRuntime(const toolparts::OpenFolder& libs) const {
    const std::string runtime = (assemblerFolder_ + "TernvaleRT/").ToUTF8();
    if (!libs.CopyFileIn("TernvaleRT", runtime + "TernvaleRT")) return Fail("Cannot Copy TernvaleRT");
    const struct {
        const char* folder;
        const char* failure;
    } folders[] = {{"TernvaleRT Libs", "Cannot Copy TernvaleRT Libs"},
                   {"TernvaleRT Resources", "Cannot Copy TernvaleRT Resources"},
                   {"Extensions", "Cannot Copy TernvaleRT Extensions"}};
    for (const auto& f : folders)
        if (!toolparts::TreeCopy(f.failure).CopyAsFolder(runtime + f.folder, libs, f.folder))
            return Fail(f.failure);
    return true;
}

bool OutputFolderBuild::Run() {
    if (!ViewConst::DirectoryExists(TemplateFolder())) return Fail("Skellet Folder Missing");
    // Without a name the application folder would be the output folder or its parent.
    if (ApplicationName().IsEmpty() || LinkInOutput()) return Fail("Cannot Write Output");
    // The source is looked at before anything is written: an entry that leads into the
    // output folder would pack the build's own result.
    const fw::Text source = AbsolutePath(source_);
    if (!toolparts::SourceTreeReady(source, toolparts::TopLevelHidden::LeftOut, "Source Compression Failed",
                                    AbsolutePath(output_)))
        return false;
    // Each folder the build writes in is opened once, without following links, and every
    // file is written through it: a link swapped in meanwhile is never followed.
    const toolparts::OpenFolder output = toolparts::OpenFolder::AtPath(AbsolutePath(output_).ToUTF8());
    const toolparts::OpenFolder app = output.Folder(ApplicationName().ToUTF8());
    if (!app.IsOpen() || !toolparts::TreeCopy("Cannot Write Output").Copy(TemplateFolder().ToUTF8(), app))
        return Fail("Cannot Write Output");
    // The template brings "Skellet Libs"; zip writes through the open folder too.
    const toolparts::OpenFolder libs = app.Existing("Skellet Libs");
    const std::string archive = "SkelletData2", pending = archive + ".zip";
    // An archive left by an earlier build would otherwise be updated, not replaced.
    if (!libs.IsOpen() || !libs.Remove(pending) || !RunZip(source, fw::Text(libs.PathOf(pending))))
        return Fail("Source Compression Failed");
    if (!libs.Rename(pending, archive)) return Fail(nullptr);
    if (!CopyRuntime(libs)) return false;
    ViewConst::ToolMessage("Success");
    return true;
}

} // namespace assembler
