#pragma once
// Sarnfold's output folder: a copy of the launcher template "Skellet" named after the
// application file, whose "Skellet Libs" folder receives "SkelletData2" (a zip archive of
// the source folder's entries) and a copy of the runtime "TernvaleRT" with its folders
// "TernvaleRT Libs", "TernvaleRT Resources" and "Extensions". The template and the runtime
// lie in the assembler's own folder.
#include "framework/core/Process.h"
#include "framework/core/Text.h"
#include "tools/common/OpenFolder.h"
#include "tools/common/WorkFolder.h"

#include <functional>
#include <string>
#include <vector>

namespace assembler {

class OutputFolderBuild {
  public:
    // How the build waits a while for zip: by default it sleeps; a window passes a wait that
    // keeps it drawing.
    using Pause = std::function<void(int milliseconds)>;

    // assemblerFolder ends in "/".
    OutputFolderBuild(fw::Text source, fw::Text application, fw::Text output, fw::Text assemblerFolder,
                      Pause pause = nullptr);
    // A build that ends early (the program quits, an error) leaves no work folder behind.
    OutputFolderBuild(const OutputFolderBuild&) = delete;
    OutputFolderBuild& operator=(const OutputFolderBuild&) = delete;

    // Runs every step; the first one that fails shows its message, with the path and the
    // cause where there are (zip's own words when the archive fails), and ends the build. A link at the
    // application folder or at a folder the build writes inside it stops the build with "Cannot Write Output"
    // before anything is written, and an entry of the source that leads into the output folder stops it with
    // the message for an output inside the source, naming the entry. The build works in a work folder
    // of its own in the output folder, outside the application folder (tools/common/WorkFolder.h): zip
    // makes the archive there while the source is looked at, so the two overlap in time, and a refused
    // source ends zip and removes that folder before anything else is written. The archive must name
    // every folder and file of the source the walk met, or the first one missing fails the build. The
    // application folder is put together in the work folder and then moved into the output folder
    // (tools/common/TreeMove.h), so only whole files ever appear in what the user ships. Every folder
    // written in is opened once, without following links, and every file written through it. "Success"
    // is shown, and true returned, only when every step succeeded.
    bool Run();
    // Asked while the build waits for zip: true ends zip and the build, which removes its
    // work folder and says nothing (a window being closed meanwhile).
    void StopWhen(std::function<bool()> asked) { stopAsked_ = std::move(asked); }

    // The application path's last component, a trailing "/" left off; empty when that is
    // no file name ("", "." or ".."). The application folder is the output folder, "/" and it.
    fw::Text ApplicationName() const;
    fw::Text ApplicationFolder() const;
    fw::Text LibsFolder() const { return ApplicationFolder() + "/Skellet Libs"; }
    fw::Text ArchivePath() const { return LibsFolder() + "/SkelletData2"; }

    // Writes a zip archive of the folder's entries to zipFile: sub-folders whole, the
    // content of links' targets, top-level entries whose names begin with "." left out,
    // paths relative to the folder. True when zip ended with exit code 0 and the archive
    // names every folder and file of the source. A folder link that loops or an entry that
    // cannot be read stops it first, and an entry zip left out fails it, with a line on
    // standard error that names it.
    static bool ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile);

  private:
    // Removes the work folder, then shows the message, with the path and the cause below
    // it when given; false.
    bool Fail(const char* message, const fw::Text& path = fw::Text(), const fw::Text& cause = fw::Text());
    bool CopyRuntime(const toolparts::OpenFolder& libs);
    // zip's words with the work folder named by its path in the output folder.
    std::string WithRealPaths(std::string words) const;
    // True when the archive zip wrote names every folder and file the walk of the source
    // met (their paths below it); otherwise the first one missing fails the build, named.
    bool ArchiveHoldsAll(const fw::Text& source, const std::vector<std::string>& entries);
    static fw::RunningProgram StartZip(const fw::Text& source, const fw::Text& zipFile);
    // Waits for zip; true when it ended well, otherwise its words go to reason (when given).
    static bool ZipEnded(fw::RunningProgram& zip, std::string* reason);
    // Waits for zip to end through the pause, looking every 20 ms; false, with zip still
    // running, when the program quits or a stop is asked meanwhile.
    bool AwaitZip(fw::RunningProgram& zip) const;
    // True when the application folder, or a folder the build writes in it, is a link; the
    // link is named on standard error.
    bool LinkInOutput() const;
    fw::Text TemplateFolder() const { return assemblerFolder_ + "Skellet"; }

    fw::Text source_, application_, output_, assemblerFolder_;
    Pause pause_;
    std::function<bool()> stopAsked_;
    // The build's own folder in the output folder while the build runs.
    toolparts::WorkFolder work_;
};

} // namespace assembler
