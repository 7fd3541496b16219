#pragma once
// Copies the entries of a source folder tree into a folder a build holds open. Links in the
// source are followed and their targets copied under the links' names; a dangling link is
// passed over. Folders on the way down, the folders being filled and those the caller names
// are passed over, so that a link leading back into the tree, or to the destination, is
// never copied forever. Every folder and file is made through the open folders, never
// through a link at the destination.
#include "tools/common/OpenFolder.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace toolparts {

class TreeCopy {
  public:
    // Leaves the folder at the path out of the copies that follow; nothing for a missing path.
    void PassOver(const std::string& path);
    // True when every entry was copied and every folder made.
    bool Copy(const std::string& source, const OpenFolder& destination);

  private:
    using Id = std::pair<dev_t, ino_t>;
    bool CopyEntries(const std::string& source, const OpenFolder& destination);
    bool Seen(const Id& id) const;

    std::vector<Id> ancestors_, destinations_, passedOver_;
};

} // namespace toolparts
