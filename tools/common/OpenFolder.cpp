#include "tools/common/OpenFolder.h"

#include "framework/core/AtomicFile.h"
#include "tools/common/FileNameExt.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace toolparts {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kNameAttempts = 16;

// A new file of a fresh temporary name in the folder, its name put in `temp`.
int NewTemporaryFile(int folder, mode_t mode, std::string& temp) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp = fw::AtomicFile::TemporaryName();
        const int fd =
            openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The bits the file was made with, and execute for everyone.
bool AddExecute(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && fchmod(fd, (st.st_mode & 0777) | 0111) == 0;
}

// Every entry is named by one name inside the folder: "a/b", ".." or "" would lead out of it
// (or to the folder itself), so such a name fails with EINVAL.
bool OneName(const std::string& name) {
    if (toolparts::IsOneFileName(fw::Text(name)) && name.find('\0') == std::string::npos) return true;
    errno = EINVAL;
    return false;
}

} // namespace

OpenFolder OpenFolder::AtPath(const std::string& path) {
    return OpenFolder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

OpenFolder::~OpenFolder() {
    if (fd_ >= 0) close(fd_);
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

OpenFolder OpenFolder::Duplicate() const {
    return OpenFolder(fd_ >= 0 ? fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
}

std::string OpenFolder::PathOf(const std::string& name) const {
    return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd_) + "/" + name;
}

OpenFolder OpenFolder::OpenChild(const std::string& name, Make make) const {
    if (fd_ < 0 || !OneName(name)) return OpenFolder();
    if (make != Make::Never && mkdirat(fd_, name.c_str(), 0777) != 0 &&
        (make == Make::Always || errno != EEXIST))
        return OpenFolder();
    return OpenFolder(openat(fd_, name.c_str(), kFolderFlags));
}

OpenFolder OpenFolder::Folder(const std::string& name) const {
    return OpenChild(name, Make::WhenMissing);
}

OpenFolder OpenFolder::Existing(const std::string& name) const {
    return OpenChild(name, Make::Never);
}

OpenFolder OpenFolder::NewFolder(const std::string& name) const {
    return OpenChild(name, Make::Always);
}

OpenFolder OpenFolder::OwnFolder(const std::string& name) const {
    OpenFolder folder = Existing(name);
    struct stat st {};
    if (folder.IsOpen() && fstat(folder.fd_, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 022) == 0)
        return folder;
    return OpenFolder();
}

void OpenFolder::RemoveLeftoverFolders() const {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fd_ >= 0 ? fdopendir(dup(fd_)) : nullptr, closedir);
    if (!dir) return;
    rewinddir(dir.get()); // the copy of the descriptor shares its place in the listing: from the start
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir.get())) {
        struct stat st {};
        if (fw::AtomicFile::IsLeftover(fd_, entry->d_name) &&
            fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            leftovers.push_back(entry->d_name);
    }
    for (const std::string& name : leftovers)
        Remove(name);
}

OpenFolder OpenFolder::PrivateFolder(std::string& name) const {
    RemoveLeftoverFolders();
    for (int attempt = 0; fd_ >= 0 && attempt < kNameAttempts; ++attempt) {
        name = fw::AtomicFile::TemporaryName();
        if (mkdirat(fd_, name.c_str(), 0700) != 0) {
            if (errno != EEXIST) break;
            continue;
        }
        // In a folder that others may write in without the sticky bit, the new folder can
        // be renamed away and another put at its name before it is opened.
        OpenFolder made = OwnFolder(name);
        if (made.IsOpen()) {
            // Marked and locked while it is open: only once this build has ended can a
            // later one take it for a leftover.
            fw::AtomicFile::MarkAsOwn(made.fd_, name);
            return made;
        }
        errno = EEXIST;
    }
    name.clear();
    return OpenFolder();
}

bool OpenFolder::WriteFrom(const std::string& name, int fromFd, std::string_view bytes, Bits bits) const {
    if (!OneName(name)) return false;
    struct stat st {};
    if (fd_ < 0 || (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))) {
        errno = fd_ < 0 ? EBADF : EISDIR;
        return false;
    }
    // An executable is made as any new file here (the umask applies) before execute is added.
    std::string temp;
    const int fd = NewTemporaryFile(fd_, bits.executable ? 0666 : 0600, temp);
    if (fd < 0) return false;
    bool ok = fromFd >= 0 ? fw::AtomicFile::CopyDescriptor(fromFd, fd) : fw::AtomicFile::WriteAll(fd, bytes);
    ok = (bits.executable ? AddExecute(fd) : fchmod(fd, bits.mode & 01777) == 0) && ok;
    const int saved = errno;
    ok = close(fd) == 0 && ok;
    if (ok && renameat(fd_, temp.c_str(), fd_, name.c_str()) == 0) return true;
    const int error = ok ? errno : saved;
    unlinkat(fd_, temp.c_str(), 0);
    errno = error;
    return false;
}

bool OpenFolder::WriteFile(const std::string& name, std::string_view bytes, mode_t mode) const {
    return WriteFrom(name, -1, bytes, {mode, false});
}

bool OpenFolder::WriteExecutable(const std::string& name, std::string_view bytes) const {
    return WriteFrom(name, -1, bytes, {0, true});
}

bool OpenFolder::CopyFileIn(const std::string& name, const std::string& fromPath) const {
    // Non-blocking, so that a FIFO cannot hang the copy; only a regular file is taken.
    const int from = open(fromPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (from < 0) return false;
    struct stat st {};
    bool ok = fstat(from, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    if (ok) {
        fcntl(from, F_SETFL, fcntl(from, F_GETFL) & ~O_NONBLOCK);
        ok = WriteFrom(name, from, {}, {static_cast<mode_t>(st.st_mode & 01777), false});
    }
    const int saved = errno;
    close(from);
    errno = saved;
    return ok;
}

bool OpenFolder::Rename(const std::string& from, const std::string& to) const {
    return MoveInto(from, *this, to);
}

bool OpenFolder::MoveInto(const std::string& from, const OpenFolder& folder, const std::string& to) const {
    if (fd_ < 0 || folder.fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (!OneName(from) || !OneName(to)) return false;
    return renameat(fd_, from.c_str(), folder.fd_, to.c_str()) == 0;
}

bool OpenFolder::Remove(const std::string& name, Stayed* stayed) const {
    // The first entry that stays is named, with the cause it met.
    const auto stays = [stayed](const std::string& path) {
        if (stayed && stayed->path.empty()) *stayed = Stayed{path, errno};
        return false;
    };
    if (fd_ < 0 || !OneName(name)) return stays(name);
    struct stat st {};
    if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || stays(name);
    if (!S_ISDIR(st.st_mode)) return unlinkat(fd_, name.c_str(), 0) == 0 || stays(name);
    Stayed below;
    {
        OpenFolder inside(openat(fd_, name.c_str(), kFolderFlags));
        if (!inside.IsOpen()) return stays(name);
        for (const std::string& entryName : inside.Names())
            inside.Remove(entryName, &below);
    }
    if (unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0) return true;
    // A folder that stays for what it still holds is named by that entry.
    if (below.path.empty()) return stays(name);
    if (stayed && stayed->path.empty()) *stayed = Stayed{name + "/" + below.path, below.error};
    return false;
}

std::vector<std::string> OpenFolder::Names() const {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fd_ >= 0 ? fdopendir(dup(fd_)) : nullptr, closedir);
    if (!dir) return names;
    rewinddir(dir.get()); // the copy of the descriptor shares its place in the listing: from the start
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

} // namespace toolparts
