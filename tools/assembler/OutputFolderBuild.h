#pragma once
// Sarnfold's output folder: a copy of the launcher template "Skellet" named after the
// application file, whose "Skellet Libs" folder receives "SkelletData2" (a zip archive of
// the source folder's entries) and a copy of the runtime "TernvaleRT" with its folders
// "TernvaleRT Libs", "TernvaleRT Resources" and "Extensions". The template and the runtime
// lie in the assembler's own folder.
#include "framework/core/Process.h"
#include "framework/core/Text.h"
#include "tools/common/OpenFolder.h"

#include <functional>
#include <string>

namespace assembler {

class OutputFolderBuild {
  public:
    // How the build waits a while for zip: by default it sleeps; a window passes a wait that
    // keeps it drawing.
    using Pause = std::function<void(int milliseconds)>;

    // assemblerFolder ends in "/".
    OutputFolderBuild(fw::Text source, fw::Text application, fw::Text output, fw::Text assemblerFolder,
                      Pause pause = nullptr);
    // A build that ends early (the program quits, an error) leaves no private folder behind.
    ~OutputFolderBuild();
    OutputFolderBuild(const OutputFolderBuild&) = delete;
    OutputFolderBuild& operator=(const OutputFolderBuild&) = delete;

    // Runs every step; the first one that fails shows its message, with the path and the
    // cause where there are (zip's own words when the archive fails), and ends the build. A link at the
    // application folder or at a folder the build writes inside it stops the build with "Cannot Write Output"
    // before anything is written, and an entry of the source that leads into the output folder stops it with
    // the message for an output inside the source, naming the entry. zip makes the archive in a private
    // folder of the build's own in the application folder (the output folder when there is none yet) while
    // the source is looked at, so the two overlap in time; a refused source ends zip and removes that folder
    // before anything else is written. Every folder written in is opened once, without following links, and
    // every file written through it. "Success" is shown, and true returned, only when every step succeeded.
    bool Run();

    // The application path's last component, a trailing "/" left off; empty when that is
    // no file name ("", "." or ".."). The application folder is the output folder, "/" and it.
    fw::Text ApplicationName() const;
    fw::Text ApplicationFolder() const;
    fw::Text LibsFolder() const { return ApplicationFolder() + "/Skellet Libs"; }
    fw::Text ArchivePath() const { return LibsFolder() + "/SkelletData2"; }

    // Writes a zip archive of the folder's entries to zipFile: sub-folders whole, the
    // content of links' targets, top-level entries whose names begin with "." left out,
    // paths relative to the folder. True when zip ended with exit code 0. A folder link
    // that loops or an entry that cannot be read stops it first, with a line on standard
    // error that names it.
    static bool ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile);

  private:
    // Removes the private folder, then shows the message, with the path and the cause below
    // it when given; false.
    bool Fail(const char* message, const fw::Text& path = fw::Text(), const fw::Text& cause = fw::Text());
    bool CopyRuntime(const toolparts::OpenFolder& libs);
    // The archive zip made in the private folder, moved to its name in "Skellet Libs".
    bool PlaceArchive(const toolparts::OpenFolder& libs) const;
    // Removes the private folder with what is in it, once.
    void DiscardScratch();
    static fw::RunningProgram StartZip(const fw::Text& source, const fw::Text& zipFile);
    // Waits for zip; true when it ended well, otherwise its words go to reason (when given).
    static bool ZipEnded(fw::RunningProgram& zip, std::string* reason);
    // Waits for zip to end through the pause, looking every 20 ms; false, with zip still
    // running, when the program quits meanwhile.
    bool AwaitZip(fw::RunningProgram& zip) const;
    // True when the application folder, or a folder the build writes in it, is a link; the
    // link is named on standard error.
    bool LinkInOutput() const;
    fw::Text TemplateFolder() const { return assemblerFolder_ + "Skellet"; }

    fw::Text source_, application_, output_, assemblerFolder_;
    Pause pause_;
    // The folder that holds the build's private folder and, while the build holds it, that
    // folder and its name.
    toolparts::OpenFolder scratchParent_, scratch_;
    std::string scratchName_;
};

} // namespace assembler
