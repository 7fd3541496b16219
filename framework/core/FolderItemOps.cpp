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

// Copies a regular file's bytes to target through a temporary file; false with errno.
bool CopyContents(int from, const std::string& target, int mode) {
    AtomicFile out(target);
    if (!out.Open()) return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return out.Commit(mode);
        if (!out.Write(std::string_view(buf, static_cast<size_t>(n)))) return false;
    }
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
        ok = CopyContents(fd, target, mode);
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
