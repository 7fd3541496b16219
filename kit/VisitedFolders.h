#pragma once
// The folders a tree copy must not enter again: the source folders on the way down, the
// destination folders it fills and those its caller leaves out. A link that leads back into
// the tree, or into the copy, is then passed over instead of copied forever. Each lookup
// costs the same whatever the number of folders copied so far.
#include "kit/FileIdentity.h"

#include <cstddef>
#include <unordered_set>

class VisitedFolders {
  public:
    // A source folder on the way down, until Leave.
    void Enter(const FileIdentity& source) { ancestors_.insert(source); }
    void Leave(const FileIdentity& source) { ancestors_.erase(source); }
    // A destination folder filled, or a folder the caller leaves out: for the whole copy.
    void Fill(const FileIdentity& destination) { filled_.insert(destination); }
    // True when the folder is one not to enter.
    bool Seen(const FileIdentity& folder) const;

  private:
    struct Hash {
        size_t operator()(const FileIdentity& id) const;
    };
    std::unordered_set<FileIdentity, Hash> ancestors_, filled_;
};
