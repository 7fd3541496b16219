// Temporary-file-and-rename replacement of a file.
#include "framework/core/AtomicFile.h"

#include "framework/core/NoLinkPath.h"
#include "framework/core/Random.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <utility>

namespace fw {
namespace {

constexpr int kNameAttempts = 16;

// Temporary names carry the writer's process id, so a later writer can tell the leftover of
// a writer that died between naming its file and the rename from one still at work.
constexpr char kTempPrefix[] = ".tmp-";

// 48 random bits for a temporary name: straight from the system's entropy source (one call,
// no generator to seed for a process that writes one file), else from a seeded generator.
unsigned long long NameBits() {
    unsigned long long bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits & 0xFFFFFFFFFFFFULL;
    thread_local Random random;
    return static_cast<unsigned long long>(random.InRange(0, 0xFFFFFFFFFFFFLL));
}

} // namespace

std::string AtomicFile::TemporaryName() {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%ld-%012llx", kTempPrefix, static_cast<long>(getpid()), NameBits());
    return buf;
}

namespace {

// The attribute that marks an item as a temporary file or folder of one of our writers; it
// holds the item's own temporary name.
constexpr char kMarkAttribute[] = "user.fw.temporary";

// True when the name is exactly one of ours: the prefix, a process id, "-" and 12 lowercase
// hex digits.
bool IsTemporaryName(const char* name) {
    if (std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) != 0) return false;
    const char* at = name + sizeof kTempPrefix - 1;
    const char* const digits = at;
    while (*at >= '0' && *at <= '9')
        ++at;
    if (at == digits || *digits == '0' || at - digits > 10 || *at != '-') return false;
    const char* const hex = ++at;
    while ((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f'))
        ++at;
    return *at == '\0' && at - hex == 12;
}

// True the first time this process asks about a folder: leftovers are looked for once per
// folder and process, so copying a tree of many files does not list each folder again.
bool FirstVisit(int folder) {
    struct stat st {};
    if (fstat(folder, &st) != 0) return false;
    static std::mutex lock;
    static std::set<std::pair<dev_t, ino_t>> visited;
    std::lock_guard<std::mutex> hold(lock);
    return visited.emplace(st.st_dev, st.st_ino).second;
}

// Removes the temporary files that writers of ours left in the folder when they died between
// naming their file and the rename (AtomicFile::IsLeftover).
void RemoveLeftovers(int folder) {
    if (!FirstVisit(folder)) return;
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (AtomicFile::IsLeftover(folder, entry->d_name) &&
            fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace

void AtomicFile::MarkAsOwn(int fd, const std::string& name) {
    // Where the file system keeps no such attribute the item stays unmarked: it is then
    // never taken for a leftover, and one left behind stays.
    // The lock comes first: an item marked but not yet locked would look like the leftover
    // of a writer that ended to another program looking at the folder at that moment.
    flock(fd, LOCK_EX | LOCK_NB);
    fsetxattr(fd, kMarkAttribute, name.data(), name.size(), 0);
}

bool AtomicFile::IsLeftover(int folder, const char* name) {
    if (!IsTemporaryName(name)) return false;
    struct stat st {};
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) return false;
    if (!(S_ISREG(st.st_mode) && st.st_nlink == 1) && !S_ISDIR(st.st_mode)) return false;
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    char mark[64];
    const ssize_t length = fgetxattr(fd, kMarkAttribute, mark, sizeof mark);
    struct stat opened {};
    const bool marked = fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
                        length == static_cast<ssize_t>(std::strlen(name)) &&
                        std::memcmp(mark, name, static_cast<size_t>(length)) == 0;
    // A living writer holds the lock; one that ended freed it.
    const bool free = marked && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

namespace {

// Makes the rename durable; a folder that cannot be synced is no failure of the write.
void SyncFolder(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Errors that say the file system (or the kernel) has no unnamed files.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

} // namespace

AtomicFile::AtomicFile(std::string targetPath, FolderLinks folderLinks)
    : target_(std::move(targetPath)), folderLinks_(folderLinks) {}

AtomicFile::AtomicFile(int folder, std::string name) : name_(std::move(name)), folder_(folder) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open() {
    if (folder_ < 0) folder_ = OpenParentFolder(target_, folderLinks_, name_);
    if (folder_ < 0) return false;
    if (name_.empty() || name_ == "." || name_ == "..") {
        errno = EISDIR;
        return false;
    }
    RemoveLeftovers(folder_);
    return OpenUnnamed() || (NoUnnamedFiles(errno) && OpenNamed());
}

bool AtomicFile::OpenUnnamed() {
    fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

bool AtomicFile::OpenNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp_ = TemporaryName();
        fd_ = openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            MarkAsOwn(fd_, temp_);
            return true;
        }
        if (errno != EEXIST) break;
    }
    temp_.clear();
    return false;
}

bool AtomicFile::Write(std::string_view bytes) {
    return WriteAll(fd_, bytes);
}

bool AtomicFile::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// An unnamed file is linked into the folder under a fresh temporary name just before the
// rename, so the name exists only for that moment.
bool AtomicFile::GiveTemporaryName() {
    if (!temp_.empty()) return true;
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp_ = TemporaryName();
        MarkAsOwn(fd_, temp_); // the mark is there before the name
        // Linking the descriptor itself needs a privilege on older kernels; the descriptor's
        // entry under /proc does not.
        if (linkat(fd_, "", folder_, temp_.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST && linkat(AT_FDCWD, procPath, folder_, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) break;
    }
    temp_.clear();
    return false;
}

int AtomicFile::ReadBack() const {
    // Opened for writing only: read through its name in this process's descriptors.
    return open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_CLOEXEC);
}

bool AtomicFile::CopyDescriptor(int fromFd, int toFd) {
    for (;;) {
        const ssize_t n = copy_file_range(fromFd, nullptr, toFd, nullptr, size_t(1) << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        break; // no in-kernel copy between these files: copy through a buffer
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fromFd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(toFd, std::string_view(buf, static_cast<size_t>(n)))) return false;
    }
}

bool AtomicFile::Commit(int mode, bool durable) {
    if (fchmod(fd_, static_cast<mode_t>(mode) & 07777) != 0 || (durable && fsync(fd_) != 0)) return false;
    if (!GiveTemporaryName()) return false;
    if (renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) return false;
    temp_.clear();
    // The file in place is no temporary file: the mark goes, and closing frees the lock.
    fremovexattr(fd_, kMarkAttribute);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return false;
    if (durable) SyncFolder(folder_);
    return true;
}

void AtomicFile::Discard() {
    const int saved = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty() && folder_ >= 0) unlinkat(folder_, temp_.c_str(), 0);
    temp_.clear();
    if (folder_ >= 0) close(folder_);
    folder_ = -1;
    errno = saved;
}

} // namespace fw
