#include "tools/common/WorkFolder.h"

#include "tools/common/Fnv1a.h"

#include <cerrno>
#include <cstdio>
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

// The lock of the folder open at fd, taken without waiting; EWOULDBLOCK while a build holds it.
bool TakeLock(int fd) {
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether the folder open at fd is still the one at the name, this user's, of mode 0700.
bool StillAtName(const OpenFolder& parent, const std::string& name, int fd) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 &&
           fstatat(parent.Descriptor(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
           held.st_uid == geteuid() && (held.st_mode & 07777) == 0700;
}

// Whether the entry at the name is a real folder of this user's with mode 0700: a work folder
// that the look for dead ones left (so a living build's), or one just made by another build.
bool LooksLiving(const OpenFolder& parent, const std::string& name) {
    struct stat st {};
    return fstatat(parent.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

std::string WorkFolder::NameFor(const std::string& prefix, const std::string& made) {
    Fnv1a hash;
    hash.Add(made);
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return prefix + digits;
}

bool WorkFolder::IsWorkFolderName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kHashDigits || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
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
        if (IsWorkFolderName(entry->d_name, prefix)) names.push_back(entry->d_name);
    for (const std::string& name : names) {
        // Opened without following a link; held locked while it is removed.
        const OpenFolder dead = output.Existing(name);
        if (dead.IsOpen() && TakeLock(dead.Descriptor()) && StillAtName(output, name, dead.Descriptor()))
            output.Remove(name);
    }
}

WorkFolder WorkFolder::Take(const OpenFolder& output, const std::string& prefix, const std::string& made) {
    WorkFolder work;
    if (!output.IsOpen()) {
        errno = EBADF;
        return work;
    }
    RemoveDead(output, prefix);
    const std::string name = NameFor(prefix, made);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (mkdirat(output.Descriptor(), name.c_str(), 0700) != 0) {
            // What is left at the name belongs to a living build, or is no work folder.
            if (errno == EEXIST && LooksLiving(output, name)) errno = EBUSY;
            return work;
        }
        OpenFolder fresh = output.Existing(name);
        // Another build's look for dead folders may take the lock of a folder just made and
        // remove it before this build locks it: the name is checked to lead to it once locked.
        if (fresh.IsOpen() && TakeLock(fresh.Descriptor()) && StillAtName(output, name, fresh.Descriptor())) {
            work.parent_ = output.Duplicate();
            work.folder_ = std::move(fresh);
            work.name_ = name;
            return work;
        }
    }
    errno = EBUSY;
    return work;
}

WorkFolder::~WorkFolder() {
    Discard();
}

WorkFolder& WorkFolder::operator=(WorkFolder&& other) noexcept {
    if (this != &other) {
        Discard();
        parent_ = std::move(other.parent_);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
    }
    return *this;
}

void WorkFolder::Discard() {
    if (!folder_.IsOpen()) return;
    const int error = errno;
    // Removed by its name only while the name still leads to it: in an output folder others
    // may write in, another folder may have been put there meanwhile.
    if (StillAtName(parent_, name_, folder_.Descriptor())) parent_.Remove(name_);
    folder_ = OpenFolder(); // the lock goes with the descriptor, once nothing is left
    parent_ = OpenFolder();
    errno = error;
}

} // namespace toolparts
