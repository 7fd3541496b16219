#pragma once
// What a path named for writing stands for, by one rule shared by every writer that replaces
// a path its caller names:
// - nothing there, or a regular file: the file is replaced through a temporary file renamed
//   over it (AtomicFile), in the folder that holds it;
// - a FIFO or a character device: it is written into, never replaced (a FIFO once a reader
//   is there); the waits for its reader keep the one bound of ReaderWait;
// - a symbolic link: followed to what it names (links within /proc that name an open pipe
//   included), and the same rule applied there; a link in /proc/self/fd to this process's
//   own descriptor open for writing (what /dev/stdout names) is written through, as a shell
//   does, whether it leads to a pipe, a device or a file (a ">>" keeps what the file held; a
//   pipe or a terminal through a non-blocking description of its own where it can be opened
//   again);
// - a link that names nothing, a socket, a block device or a folder: refused with its
//   reason, and nothing is made in its place.
// Internal to the framework core.
#include "framework/core/NoLinkPath.h"
#include "framework/core/ReaderWait.h"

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
    // reader is waited for as `wait` allows, and the same wait goes on counting in Write.
    // Without openStreams, what would be written into is found but not opened: Stream with
    // nothing to write into, no reader waited for.
    static NamedTarget Resolve(const std::string& path, FolderLinks rule, ReaderWait wait,
                               bool openStreams = true);

    Kind GetKind() const { return kind_; }
    // File: the folder (O_PATH), which the caller takes over (-1 here afterwards), and the name.
    int TakeFolder();
    const std::string& Name() const { return name_; }
    int Error() const { return error_; }
    // Why the target was refused, in words ("the link names nothing").
    const std::string& Reason() const { return reason_; }

    // Stream: writes all the bytes, waiting for room only as the bound allows: a reader that
    // leaves is EPIPE, a wait past the bound ETIMEDOUT. False with errno. A descriptor shared
    // with whoever made it (this process's own output) keeps its blocking mode: it is only
    // written what it has room for.
    bool Write(std::string_view bytes);
    // Stream: closes it. False with errno.
    bool Close();

  private:
    using Clock = std::chrono::steady_clock;
    static NamedTarget Refuse(int error, std::string reason);
    static NamedTarget OpenStream(int folder, const std::string& name, bool followLink, ReaderWait wait);
    static NamedTarget UnopenedStream();
    // The one rule both waits keep (for the reader to come, for room): what is left of the
    // bound for the next wait, the time waited counted by Waited and, per stall, forgotten
    // once bytes move.
    std::chrono::milliseconds WaitLeft() const;
    void Waited(Clock::time_point since);
    void Moved();
    bool AwaitRoom();
    Kind kind_ = Kind::Refused;
    int folder_ = -1;
    int stream_ = -1;
    bool shared_ = false; // the stream's description is shared with whoever made it (own output)
    std::string name_;
    int error_ = 0;
    std::string reason_;
    ReaderWait wait_;
    Clock::duration waited_{};
};

} // namespace fw
