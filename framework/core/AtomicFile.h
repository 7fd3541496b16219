#pragma once
// A new file that replaces its target only when finished: written to a temporary file
// in the target's folder (created exclusively, never through a link) and renamed over
// the target on Commit. Dropped unfinished, the temporary file is removed and the
// target is untouched. Internal to the framework core.
#include <string>
#include <string_view>

namespace fw {

class AtomicFile {
  public:
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each returns false with errno set on failure.
    bool Open();
    bool Write(std::string_view bytes);
    // Appends everything that remains to be read from the open file descriptor, copied
    // inside the kernel where the file systems allow it.
    bool WriteFrom(int fromFd) { return CopyDescriptor(fromFd, fd_); }
    // Copies what remains to be read from one descriptor to the other; false with errno.
    static bool CopyDescriptor(int fromFd, int toFd);
    // Permission bits set exactly, data synced (when durable), then renamed.
    bool Commit(int mode, bool durable = true);

  private:
    void Discard();
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

} // namespace fw
