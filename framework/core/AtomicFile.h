#pragma once
// A new file that replaces its target only when finished. It is written as an unnamed
// file in the target's folder (O_TMPFILE), so a writer that dies leaves nothing behind;
// on Commit it gets a temporary name (".tmp-" and random digits) and is renamed over the
// target at once. Where the file system has no unnamed files, a named ".tmp-" file
// (created exclusively, never through a link) is written instead and removed when the
// write is dropped. The target is untouched until the rename. Internal to the framework
// core.
#include "framework/core/NoLinkPath.h"

#include <string>
#include <string_view>

namespace fw {

class AtomicFile {
  public:
    // The folders on the target's path are reached through links as the rule allows (ELOOP
    // for a refused link).
    explicit AtomicFile(std::string targetPath, FolderLinks folderLinks = FolderLinks::Follow);
    // The target `name` in a folder already open (O_PATH), which the file takes over.
    AtomicFile(int folder, std::string name);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each returns false with errno set on failure.
    bool Open();
    bool Write(std::string_view bytes);
    // Appends everything that remains to be read from the open file descriptor, copied
    // inside the kernel where the file systems allow it.
    bool WriteFrom(int fromFd) { return CopyDescriptor(fromFd, fd_); }
    // A new descriptor that reads the file from its start; -1 with errno.
    int ReadBack() const;
    // Copies what remains to be read from one descriptor to the other; false with errno.
    static bool CopyDescriptor(int fromFd, int toFd);
    // Writes all the bytes to the descriptor, however many calls it takes; false with errno.
    static bool WriteAll(int fd, std::string_view bytes);
    // Permission bits set exactly, data synced (when durable), then renamed.
    bool Commit(int mode, bool durable = true);
    // A fresh temporary name: ".tmp-", the process id, "-" and 12 random lowercase hex digits,
    // never longer than 32 bytes whatever the target's name.
    static std::string TemporaryName();
    // Marks the file or folder open at fd, just made under the temporary name, as this
    // writer's own: the name goes into an attribute of the item itself, and the item is locked
    // for as long as the descriptor stays open (a writer that dies frees it).
    static void MarkAsOwn(int fd, const std::string& name);
    // True only for an item in the folder that is provably a leftover of a writer of ours
    // that ended: exactly a temporary name, this user's own regular file with one name or
    // folder (never a link), marked with its own name, and locked by nobody. Anything of the
    // user's, whatever its name, fails one of these.
    static bool IsLeftover(int folder, const char* name);

  private:
    bool OpenUnnamed();
    bool OpenNamed();
    bool GiveTemporaryName();
    void Discard();
    std::string target_;
    FolderLinks folderLinks_ = FolderLinks::Follow;
    std::string name_; // the target's name in its folder
    std::string temp_; // the temporary name, once the file has one
    int folder_ = -1;  // the target's folder (O_PATH)
    int fd_ = -1;
};

} // namespace fw
