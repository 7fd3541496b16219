#pragma once
// Which version of a file lies at a path: its device, inode, size, modification time and a
// digest of its bytes, or that nothing lies there. Two stamps that differ mean the file was
// changed in between. The digest catches what the rest cannot: two writes within one tick
// of the file system's clock, the second reusing the first one's freed inode.
#include "framework/core/Text.h"

#include <cstdint>

namespace toolrecords {

class FileStamp {
  public:
    // Follows links; the stamp of a missing file when nothing can be looked at there.
    static FileStamp Of(const fw::Text& path);
    // A FIFO or a character device lies at the path (links followed): it is written into,
    // never replaced or moved, and the bytes read from it are no version of a file.
    static bool StreamAt(const fw::Text& path);

    bool Exists() const { return exists_; }
    bool operator==(const FileStamp&) const = default;

  private:
    bool exists_ = false;
    uint64_t device_ = 0, inode_ = 0;
    int64_t size_ = 0, seconds_ = 0, nanoseconds_ = 0;
    uint64_t digest_ = 0;
};

} // namespace toolrecords
