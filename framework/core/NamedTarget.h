#pragma once
// What a path named for writing stands for, by one rule shared by every writer that replaces
// a path its caller names:
// - nothing there, or a regular file: the file is replaced through a temporary file renamed
//   over it (AtomicFile), in the folder that holds it;
// - a FIFO or a character device: it is written into, never replaced (a FIFO once a reader
//   is there, waited for a bounded time);
// - a symbolic link: followed to what it names (links within /proc that name an open pipe
//   included), and the same rule applied there;
// - a link that names nothing, a socket, a block device or a folder: refused with its
//   reason, and nothing is made in its place.
// Internal to the framework core.
#include "framework/core/NoLinkPath.h"

#include <chrono>
#include <string>
#include <string_view>

namespace fw {

class NamedTarget {
  public:
    enum class Kind {
        File,   // replace the file `Name()` in `Folder()`
        Stream, // write into `Stream()`
        Refused // `Error()` and `Reason()` say why
    };

    NamedTarget() = default;
    ~NamedTarget();
    NamedTarget(NamedTarget&& other) noexcept;
    NamedTarget& operator=(NamedTarget&& other) noexcept;
    NamedTarget(const NamedTarget&) = delete;
    NamedTarget& operator=(const NamedTarget&) = delete;

    // Decides for the path; the folders on each path walked are reached as the rule allows
    // (TrustedOnly also applies to the links followed at the path's end). A FIFO without a
    // reader is waited for up to readerWait.
    static NamedTarget Resolve(const std::string& path, FolderLinks rule,
                               std::chrono::milliseconds readerWait);

    Kind GetKind() const { return kind_; }
    // File: the folder (O_PATH), which the caller takes over (-1 here afterwards), and the name.
    int TakeFolder();
    const std::string& Name() const { return name_; }
    // Stream: the open descriptor, which the caller takes over.
    int TakeStream();
    int Error() const { return error_; }
    // Why the target was refused, in words ("the link names nothing").
    const std::string& Reason() const { return reason_; }

    // Writes all the bytes into a stream opened without blocking: a reader that takes nothing
    // for `stall` ends the write (ETIMEDOUT). False with errno.
    static bool WriteInto(int fd, std::string_view bytes, std::chrono::milliseconds stall);

  private:
    static NamedTarget Refuse(int error, std::string reason);
    static NamedTarget OpenStream(int folder, const std::string& name, bool followLink,
                                  std::chrono::milliseconds readerWait);
    Kind kind_ = Kind::Refused;
    int folder_ = -1;
    int stream_ = -1;
    std::string name_;
    int error_ = 0;
    std::string reason_;
};

} // namespace fw
