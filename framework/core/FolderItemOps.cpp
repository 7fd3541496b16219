// File item operations: make, delete, copy, move, permissions.
#include "framework/core/FolderItem.h"

#include "framework/core/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// Where an item lands: inside dest when dest is a folder, else at dest.
std::string Destination(const FolderItem& dest, const Text& name) {
    if (!dest.IsFolder()) return dest.NativePath().Bytes();
    FolderItemPtr inside = dest.Child(name);
    return inside ? inside->NativePath().Bytes() : std::string();
}

// A copy to a name where nothing is yet replaces nothing: it is written in place (never
// through a link) and removed again when it fails. 1 done, 0 failed, -1 the name exists.
int CopyToNewFile(int from, const std::string& target, int mode) {
    const int to = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) return errno == EEXIST ? -1 : 0;
    const bool ok =
        AtomicFile::CopyDescriptor(from, to) && fchmod(to, static_cast<mode_t>(mode) & 07777) == 0;
    const int saved = errno;
    if (close(to) != 0 || !ok) {
        unlink(target.c_str());
        errno = ok ? errno : saved;
        return 0;
    }
    return 1;
}

// Copies a regular file's bytes to target; a file already there is replaced through a
// temporary file. Durable copies always take that way and reach the disk. False with errno.
bool CopyContents(int from, const std::string& target, int mode, bool durable) {
    if (!durable) {
        const int made = CopyToNewFile(from, target, mode);
        if (made >= 0) return made == 1;
    }
    AtomicFile out(target);
    return out.Open() && out.WriteFrom(from) && out.Commit(mode, durable);
}

} // namespace

bool FolderItem::CreateAsFolder(int mode) {
    lastError_ = mkdir(path_.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
    return lastError_ == 0;
}

bool FolderItem::Delete() {
    struct stat st {};
    if (lstat(path_.c_str(), &st) != 0) {
        lastError_ = errno;
        return false;
    }
    const int rc = S_ISDIR(st.st_mode) ? rmdir(path_.c_str()) : unlink(path_.c_str());
    lastError_ = rc == 0 ? 0 : errno;
    return rc == 0;
}

bool FolderItem::CopyFileTo(const FolderItem& dest) {
    return CopyFileTo(dest, true);
}

bool FolderItem::CopyFileTo(const FolderItem& dest, bool durable) {
    const std::string target = Destination(dest, Name());
    if (target.empty()) {
        lastError_ = EINVAL;
        return false;
    }
    // Non-blocking open, so that a FIFO cannot hang the copy; it is refused below.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        lastError_ = errno;
        if (fd >= 0) close(fd);
        return false;
    }
    // Permission bits travel with the copy; set-user and set-group bits do not.
    const int mode = static_cast<int>(st.st_mode & 01777);
    bool ok = false;
    if (S_ISDIR(st.st_mode)) {
        ok = mkdir(target.c_str(), 0700) == 0 && chmod(target.c_str(), static_cast<mode_t>(mode)) == 0;
    } else if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
    } else {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        ok = CopyContents(fd, target, mode, durable);
    }
    lastError_ = ok ? 0 : errno;
    close(fd);
    return ok;
}

bool FolderItem::MoveFileTo(const FolderItem& dest) {
    const std::string target = Destination(dest, Name());
    if (target.empty()) {
        lastError_ = EINVAL;
        return false;
    }
    lastError_ = rename(path_.c_str(), target.c_str()) == 0 ? 0 : errno;
    return lastError_ == 0;
}

bool FolderItem::SetPermissions(int mode) {
    lastError_ = chmod(path_.c_str(), static_cast<mode_t>(mode) & 07777) == 0 ? 0 : errno;
    return lastError_ == 0;
}

} // namespace fw
