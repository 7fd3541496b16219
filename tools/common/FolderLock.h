#pragma once
// An exclusive lock on the folder that holds a file, held while the object lives. Copies of a
// builder tool that save the same options file take it in turn, so that no copy replaces a
// version that another wrote after this one looked at the file. Hand edits do not take it.
// When the folder cannot be opened or locked, nothing is held and the save goes on without.
#include "framework/core/Text.h"

namespace toolrecords {

class FolderLock {
  public:
    // Waits until the lock on the folder of the file at `path` is free.
    explicit FolderLock(const fw::Text& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace toolrecords
