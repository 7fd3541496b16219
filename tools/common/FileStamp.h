#pragma once
// Which version of a file lies at a path: its device, inode, size and modification time, or
// that nothing lies there. A file replaced through a rename gets a new inode, and one
// rewritten in place a new modification time, so two stamps that differ mean the file was
// changed in between.
#include "framework/core/Text.h"

#include <cstdint>

namespace toolrecords {

class FileStamp {
  public:
    // Follows links; the stamp of a missing file when nothing can be looked at there.
    static FileStamp Of(const fw::Text& path);

    bool Exists() const { return exists_; }
    bool operator==(const FileStamp&) const = default;

  private:
    bool exists_ = false;
    uint64_t device_ = 0, inode_ = 0;
    int64_t size_ = 0, seconds_ = 0, nanoseconds_ = 0;
};

} // namespace toolrecords
