#pragma once
// Whole-file helpers shared by every program: atomic replacement and careful reading.
#include "framework/core/ReaderWait.h"
#include "framework/core/Text.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

class AtomicFile;
class NamedTarget;

struct ReplaceOptions {
    int mode = 0644;           // permission bits of the new file (umask not applied)
    bool keepMode = true;      // an existing target keeps its permission bits
    bool durable = true;       // sync the data and the folder to disk (a reply that its
                               // reader takes at once may skip it: no crash-safety needed)
    bool noLinkInPath = false; // fail (ELOOP) when a folder on the path is a symbolic link
    // Fail (ELOOP) when a folder on the path is reached through another user's link in a
    // sticky folder that every user may write; other links are followed (see
    // UntrustedFolderLink).
    bool trustedLinksOnly = false;
    // How long a FIFO or a device named as the target may hold the write, waiting for its
    // reader to come and to take the bytes: by default the bound of a window's thread, in
    // all; a program's replies take ReaderWait::ForReplies().
    ReaderWait readerWait;
    // Where given, set to why the target was refused or the write failed, in words.
    std::string* failure = nullptr;
    // Only a regular file (or nothing yet) is written: a FIFO or a device, which would be
    // written into, is not even opened, and Open fails with ESPIPE.
    bool regularFileOnly = false;
};

// Writes bytes to what the path names, by the rule of NamedTarget: a regular file (or none)
// is replaced by a new unnamed file in its folder renamed over it (see AtomicFile: a writer
// that dies leaves no temporary file, and the old file stays in place when anything fails);
// a FIFO or a character device is written into; a link is followed to what it names; a link
// that names nothing, a socket, a block device or a folder is refused. With noLinkInPath
// (the shared folder's channel) the named entry itself is always replaced and no link is
// followed anywhere. False (with errno kept) on failure; a missing folder writes nothing.
bool ReplaceFileContents(const Text& path, const std::string& bytes, ReplaceOptions options = {});

// The same write piece by piece: Open, any number of Writes, then Commit. Dropped before its
// Commit, a replacement leaves the target as it was (bytes written into a FIFO or a device
// stay written). Each step returns false with errno set on failure; a failed step leaves
// nothing to commit.
//
// The path is looked at again by Commit: when it no longer names a regular file (or nothing)
// of the same name in the folder Open found (a FIFO, a link or another folder stands there
// now; with noLinkInPath, another folder), the finished file is not renamed; its bytes are
// written to what the path names now, by the same rule.
class FileReplacement {
  public:
    FileReplacement(const Text& path, ReplaceOptions options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool Open();
    bool Write(std::string_view bytes);
    bool Commit();
    // After Open: true when the target is written into (a FIFO or a device), not replaced.
    bool WritesInto() const { return stream_ != nullptr; }

  private:
    struct Native {};
    FileReplacement(std::string target, ReplaceOptions options, Native);
    bool Fail(int error, std::string why);
    void KeepFolder(int folder);
    bool StillNamed() const;
    bool Redeliver();
    bool WriteFrom(int fd);
    std::string target_;
    ReplaceOptions options_;
    std::unique_ptr<AtomicFile> file_;
    std::unique_ptr<NamedTarget> stream_; // a FIFO or a device written into
    int mode_;
    bool recheck_ = false; // Commit looks at the path again (a file found by the rule)
    uint64_t folderDevice_ = 0, folderInode_ = 0;
    std::string name_; // the file's name in that folder
};

// The first link on the path's folders that ReplaceOptions::trustedLinksOnly refuses (the
// path up to and including it); empty when there is none. For reporting a refusal.
std::string UntrustedFolderLink(const Text& path);

// Removes the file's entry (a link itself, never its target; not a folder). With
// noLinkInPath, no folder of the path may be a symbolic link (ELOOP). False with errno on
// failure; a missing file is no error.
bool RemoveFile(const Text& path, bool noLinkInPath = false);

// A file on disk as the system knows it: its device and inode.
struct FileKey {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileKey&) const = default;
};

// What the system reports for an open file that tells a change of it: its device, inode and
// size, and the times of its last modification and of its last change (contents, name, mode), in
// nanoseconds.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp a caller may keep to skip reading an unchanged file (CarefulReadOptions::unlessStamped),
// from a stamp taken at the real-time clock's lookedAtNs: none for a file changed within the
// coarsest common file-system time granularity (2 s, FAT) before the look, which may change again
// with the same times and must be read again.
std::optional<FileStamp> SettledStamp(const std::optional<FileStamp>& stamp, int64_t lookedAtNs);
// The real-time clock in nanoseconds, as file times are given.
int64_t NowRealtimeNs();

enum class RemoveOutcome {
    Removed,  // the file was there and is gone
    Missing,  // nothing was at the path
    Replaced, // another file stands at the path now: it was left there
    Failed    // errno says why; the file stays
};

// Removes the path's entry only while it is still the file `key` names. The entry is first
// renamed aside to a fresh name in the same folder (atomic, so nothing can slip in between
// the check and the removal) and its identity checked there: another file that took the
// path's place is renamed back and left alone. When the path was taken yet again meanwhile,
// that file stays under the fresh name, given in keptAs. With noLinkInPath, no folder of the
// path may be a symbolic link (ELOOP).
RemoveOutcome RemoveFileIfSame(const Text& path, const FileKey& key, bool noLinkInPath,
                               std::string* keptAs = nullptr);

struct CarefulReadOptions {
    bool noFollow = true;           // refuse a link at the last element
    bool noLinkInPath = false;      // refuse a link in any folder of the path (implies noFollow)
    bool requireRegular = true;     // refuse FIFOs, devices, folders
    bool requireOwnUser = false;    // owner must be this process's user or root
    bool requireSingleLink = false; // refuse a file with more than one name (a hard link)
    int64_t maxBytes = -1;          // refuse larger files (-1: no limit)
    // A file whose stamp, taken from the open descriptor, is this one is not read (Unchanged).
    std::optional<FileStamp> unlessStamped;
};

enum class ReadRefusal {
    None,
    Missing,
    Link,
    LinkInPath,
    NotRegular,
    WrongOwner,
    HardLinked,
    TooLarge,
    Unreadable,
    Unchanged // the stamp given as unlessStamped
};

struct CarefulRead {
    std::optional<std::string> bytes; // set when read
    ReadRefusal refusal = ReadRefusal::None;
    // What was opened (device and inode), set whenever the open succeeded: a later step
    // can tell whether the path still names that file.
    std::optional<FileKey> opened;
    // Its stamp, taken from the open descriptor before any read; set whenever the open succeeded.
    std::optional<FileStamp> stamp;
};

// Opens read-only with the given checks made on the open descriptor (no race).
CarefulRead ReadFileCarefully(const Text& path, CarefulReadOptions options = {});
const char* RefusalText(ReadRefusal refusal);

} // namespace fw
