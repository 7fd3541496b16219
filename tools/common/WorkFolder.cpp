#include "tools/common/WorkFolder.h"

#include "tools/common/Fnv1a.h"
#include "tools/common/OthersBuild.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace toolparts {
namespace {

constexpr size_t kHashDigits = 16;
constexpr int kAttempts = 4;
// Others may enter the folder and read its lock file, to see whether its build lives.
constexpr mode_t kFolderMode = 0711, kLockMode = 0644;

// The lock of the file open at fd, taken without waiting: 0, or the error (EWOULDBLOCK while
// a build holds it, ENOLCK and the like where the file system keeps no locks).
int TakeLock(int fd) {
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool IsOwn(const struct stat& st) {
    return st.st_uid == geteuid();
}

// Whether the folder open at fd is still the one at the name, and this user's.
bool StillAtName(const OpenFolder& parent, const std::string& name, int fd) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 &&
           fstatat(parent.Descriptor(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
           IsOwn(held);
}

// The lock file of this user's work folder open at `folder`, opened without following a link;
// -1 when there is none of this user's (a regular file).
int OpenLockFile(int folder) {
    // For writing, since some file systems (NFS) give an exclusive lock only on a descriptor
    // open for writing; without waiting, so that whatever stands there is opened without effect.
    const int fd =
        openat(folder, WorkFolder::kLockFile, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IsOwn(st)) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// What the lock of the work folder at the name says: 0 when its lock file's lock is free (the
// build that made it has ended), else the error (EWOULDBLOCK while its build lives, ENOENT
// when it is no work folder of this user's that holds a lock file). Given `held`, a lock
// taken stays held there (a descriptor to close) with the folder open in `opened`.
int LockState(const OpenFolder& parent, const std::string& name, OpenFolder* opened = nullptr,
              int* held = nullptr) {
    OpenFolder folder = parent.Existing(name);
    struct stat st {};
    if (!folder.IsOpen() || fstat(folder.Descriptor(), &st) != 0 || !IsOwn(st)) return ENOENT;
    const int lock = OpenLockFile(folder.Descriptor());
    const int state = lock >= 0 ? TakeLock(lock) : ENOENT;
    if (state == 0 && held)
        *held = lock;
    else if (lock >= 0)
        close(lock);
    if (opened) *opened = std::move(folder);
    return state;
}

// Removes the work folder open at `folder` (at the name in parent) with what it holds. Its lock
// file goes last, and only once all else has gone, so that a build killed meanwhile, or an
// entry that cannot be removed, leaves a folder that the next build still proves dead. Given
// `stayed`, the first entry that stayed goes there.
void RemoveWorkFolder(const OpenFolder& parent, const std::string& name, const OpenFolder& folder,
                      OpenFolder::Stayed* stayed = nullptr) {
    bool emptied = true;
    for (const std::string& entry : folder.Names())
        if (entry != WorkFolder::kLockFile) emptied = folder.Remove(entry, stayed) && emptied;
    if (!emptied) return; // the lock file stays with what stays
    folder.Remove(WorkFolder::kLockFile, stayed);
    if (unlinkat(parent.Descriptor(), name.c_str(), AT_REMOVEDIR) != 0 && stayed && stayed->path.empty())
        *stayed = OpenFolder::Stayed{".", errno};
}

// What stays of this user's dead work folder at the name once its removal is tried again
// (held locked meanwhile): the entry, inside it, and its cause; none when it is gone now.
OpenFolder::Stayed WhatStays(const OpenFolder& parent, const std::string& name) {
    OpenFolder dead;
    int held = -1;
    OpenFolder::Stayed stayed;
    if (LockState(parent, name, &dead, &held) == 0 && StillAtName(parent, name, dead.Descriptor()))
        RemoveWorkFolder(parent, name, dead, &stayed);
    if (held >= 0) close(held);
    return stayed;
}

// The sentence for this user's dead work folder that could not be removed whole.
std::string LeftBehind(const OpenFolder::Stayed& stayed) {
    const std::string what =
        stayed.path.empty() ? "" : ": " + stayed.path + " stayed in it (" + std::strerror(stayed.error) + ")";
    return "A build of this user's that ended left its work folder here, and it could not be removed whole" +
           what + ". Move it away.";
}

} // namespace

std::string WorkFolder::NameFor(const std::string& prefix, const std::string& made) {
    Fnv1a hash;
    hash.Add(made);
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return prefix + std::to_string(geteuid()) + "-" + digits;
}

bool WorkFolder::IsWorkFolderName(const std::string& name, const std::string& prefix, uid_t user) {
    const std::string own = prefix + std::to_string(user) + "-";
    if (name.size() != own.size() + kHashDigits || name.compare(0, own.size(), own) != 0) return false;
    for (size_t i = own.size(); i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

void WorkFolder::RemoveDead(const OpenFolder& output, const std::string& prefix) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(output.IsOpen() ? fdopendir(dup(output.Descriptor())) : nullptr,
                                            closedir);
    if (!dir) return;
    // The copy of the descriptor shares its place in the listing: from the start.
    rewinddir(dir.get());
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir.get()))
        if (IsWorkFolderName(entry->d_name, prefix, geteuid())) names.push_back(entry->d_name);
    for (const std::string& name : names) {
        // An empty one goes as it is: removing it loses nothing, and a build that has just
        // made it finds its name gone and makes another.
        if (unlinkat(output.Descriptor(), name.c_str(), AT_REMOVEDIR) == 0) continue;
        // Held locked while it is removed, so that no other build takes it for dead meanwhile.
        OpenFolder dead;
        int held = -1;
        if (LockState(output, name, &dead, &held) == 0 && StillAtName(output, name, dead.Descriptor()))
            RemoveWorkFolder(output, name, dead);
        if (held >= 0) close(held);
    }
}

bool WorkFolder::MakeAndLock(const OpenFolder& output, const std::string& name) {
    if (mkdirat(output.Descriptor(), name.c_str(), kFolderMode) != 0) return false;
    OpenFolder fresh = output.Existing(name);
    if (!fresh.IsOpen()) {
        errno = errno == ENOENT ? EAGAIN : errno; // removed at once as an empty one: again
        return false;
    }
    struct stat st {};
    // Whatever the umask; a setgid bit the output folder gave stays.
    if (fstat(fresh.Descriptor(), &st) == 0) fchmod(fresh.Descriptor(), (st.st_mode & S_ISGID) | kFolderMode);
    const int lock =
        openat(fresh.Descriptor(), kLockFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockMode);
    // Writable whatever the umask, so that the next build can take its lock.
    const int error = lock < 0 ? errno : fchmod(lock, kLockMode) != 0 ? errno : TakeLock(lock);
    // Another build's look for dead folders may remove a folder just made before its lock
    // file is made or locked: the name is checked to lead to it once locked.
    if (error == 0 && StillAtName(output, name, fresh.Descriptor())) {
        parent_ = output.Duplicate();
        folder_ = std::move(fresh);
        lockFd_ = lock;
        name_ = name;
        return true;
    }
    // Another build got there first (made a folder at the name, took the lock file for a dead
    // build's or removed the folder): this build tries again, removing nothing.
    const bool raced = error == 0 || error == ENOENT || error == EEXIST || error == EWOULDBLOCK;
    // A lock the file system refuses on the lock file this build made leaves nothing behind.
    if (lock >= 0 && !raced && StillAtName(output, name, fresh.Descriptor())) {
        unlinkat(fresh.Descriptor(), kLockFile, 0);
        unlinkat(output.Descriptor(), name.c_str(), AT_REMOVEDIR);
    }
    if (lock >= 0) close(lock);
    errno = raced ? EAGAIN : error;
    return false;
}

void WorkFolder::SayWhyNot(const OpenFolder& output, const std::string& name, int error) {
    struct stat st {};
    if (error == EEXIST && fstatat(output.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const int state = S_ISDIR(st.st_mode) && IsOwn(st) ? LockState(output, name) : ENOENT;
        if (state == 0)
            failure_ = LeftBehind(WhatStays(output, name));
        else if (state == ENOENT)
            failure_ = "This name is kept for the build's work folder, and what stands there is not one of "
                       "this user's builds (its owner: " +
                       UserName(st.st_uid) + "): move it away, or build into another folder.";
        else
            error = state == EWOULDBLOCK ? EBUSY : state;
    }
    if (error == EBUSY) failure_ = "Another build of the same output is writing in this output folder.";
    if (error == ENOLCK || error == EOPNOTSUPP || error == EBADF)
        failure_ = std::string("The output folder's file system refuses the lock that keeps builds apart (") +
                   std::strerror(error) + "): build into a folder on another file system.";
    if (failure_.empty()) failure_ = std::string(std::strerror(error)) + ".";
    errno = error;
}

WorkFolder WorkFolder::Take(const OpenFolder& output, const std::string& prefix, const std::string& made) {
    WorkFolder work;
    const std::string name = NameFor(prefix, made);
    if (!output.IsOpen()) {
        const int error = errno ? errno : ENOENT;
        work.failure_ = std::string(std::strerror(error)) + ".";
        errno = error;
        return work;
    }
    int error = EBUSY;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Looked for again after a folder stood at the name: another build of this user's
        // may just have made it, or be removing it as a dead one.
        if (attempt == 0 || error == EEXIST) RemoveDead(output, prefix);
        if (work.MakeAndLock(output, name)) {
            // Looked for once this build's lock is held: of two builds that start together, the
            // later one sees the other.
            const std::string others = OthersBuild(output, prefix, name);
            if (others.empty()) return work;
            work.Discard();
            work.failure_ = others;
            errno = EBUSY;
            return work;
        }
        error = errno;
        if (error != EAGAIN && error != EEXIST) break;
        if (error == EEXIST && LockState(output, name) == EWOULDBLOCK) break; // a living build's
    }
    if (error == EAGAIN) error = EBUSY;
    work.SayWhyNot(output, name, error);
    return work;
}

WorkFolder::~WorkFolder() {
    Discard();
}

WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : parent_(std::move(other.parent_)), folder_(std::move(other.folder_)), lockFd_(other.lockFd_),
      name_(std::move(other.name_)), failure_(std::move(other.failure_)) {
    other.lockFd_ = -1;
}

WorkFolder& WorkFolder::operator=(WorkFolder&& other) noexcept {
    if (this != &other) {
        Discard();
        parent_ = std::move(other.parent_);
        folder_ = std::move(other.folder_);
        lockFd_ = other.lockFd_;
        other.lockFd_ = -1;
        name_ = std::move(other.name_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

void WorkFolder::Discard() {
    if (!folder_.IsOpen()) return;
    const int error = errno;
    // Removed by its name only while the name still leads to it: in an output folder others
    // may write in, another folder may have been put there meanwhile.
    if (StillAtName(parent_, name_, folder_.Descriptor())) RemoveWorkFolder(parent_, name_, folder_);
    if (lockFd_ >= 0) close(lockFd_); // the lock goes once nothing is left
    lockFd_ = -1;
    folder_ = OpenFolder();
    parent_ = OpenFolder();
    errno = error;
}

} // namespace toolparts
