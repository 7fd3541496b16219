#pragma once
// Copies the entries of a source folder tree into a folder a build holds open. Links in the
// source are followed and their targets copied under the links' names; a dangling link is
// passed over. Folders on the way down, the folders being filled and those the caller names
// are passed over, so that a link leading back into the tree, or to the destination, is
// never copied forever. Every folder and file is made through the open folders, never
// through a link at the destination. Each folder is looked up in sets keyed by device and
// inode, so a copy costs in proportion to its entries.
#include "kit/VisitedFolders.h"
#include "tools/common/OpenFolder.h"

#include <string>
#include <sys/stat.h>
#include <utility>

namespace toolparts {

class TreeCopy {
  public:
    // A copy that fails writes "<failure>: <the first entry that failed and why>" on
    // standard error (nothing with an empty failure text).
    explicit TreeCopy(std::string failure = std::string()) : failure_(std::move(failure)) {}
    // Leaves the folder at the path out of the copies that follow; nothing for a missing path.
    void PassOver(const std::string& path);
    // True when every entry was copied and every folder made. An entry that fails is named
    // in Problem(); the copy goes on with the others.
    bool Copy(const std::string& source, const OpenFolder& destination);
    // The source folder's entries into the folder of that name inside `into`, made when
    // missing (never through a link); false, with nothing made, when the source is no folder.
    bool CopyAsFolder(const std::string& source, const OpenFolder& into, const std::string& name);
    // The first entry that could not be copied and why; empty while none failed.
    const std::string& Problem() const { return problem_; }

  private:
    // True when a folder is at the source path (links followed); its status goes to st.
    bool IsFolder(const std::string& source, struct stat& st);
    bool Reported(bool copied) const;
    bool CopyFolder(const std::string& source, const struct stat& st, const OpenFolder& destination);
    bool CopyEntries(const std::string& source, const OpenFolder& destination);
    bool CopyEntry(const std::string& path, const std::string& name, const OpenFolder& destination);
    bool Failed(const std::string& path, int error);

    VisitedFolders visited_;
    std::string failure_, problem_;
};

} // namespace toolparts
