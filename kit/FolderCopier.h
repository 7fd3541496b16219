#pragma once
// Copies the entries of a folder tree into a destination folder. It remembers the folders
// on the way down and the destination folders it fills, so that a link leading back into
// the tree, or a destination inside the source, is passed over instead of copied forever.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"
#include "kit/FileIdentity.h"
#include "kit/VisitedFolders.h"

class FolderCopier {
  public:
    // True when every entry was copied and every folder made.
    bool Copy(const fw::Text& source, const fw::Text& destination);
    // Leaves the folder at the path out of the copies that follow (for example a folder
    // being built inside the source that holds the destination). Nothing for a missing path.
    void PassOver(const fw::Text& path);

  private:
    bool CopyEntries(const fw::FolderItem& source, const fw::Text& base);
    bool CopyEntry(const fw::FolderItem& entry, const fw::Text& target);
    bool CopyFile(const fw::FolderItem& entry, const fw::Text& target);
    static fw::FolderItemPtr Followed(const fw::FolderItem& link);

    VisitedFolders visited_;
};
