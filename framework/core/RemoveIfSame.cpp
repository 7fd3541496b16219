// Removing a file only while it is still the one a caller read.
#include "framework/core/FileOps.h"

#include "framework/core/NativePath.h"
#include "framework/core/NoLinkPath.h"
#include "framework/core/Random.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// After 16 picked names that all exist, the removal gives up and fails.
constexpr int kAsideTries = 16;

// A name beside `name` that nothing else uses: hidden, and telling what it is for.
std::string AsideName(const std::string& name, Random& random) {
    // The suffix is a number from 0 to 2^48, so a taken name is rare; the leading dot hides the
    // entry from ordinary listings.
    return "." + name + ".removing-" + std::to_string(random.InRange(0, int64_t(1) << 48));
}

// Renames the entry to a fresh name in the same folder; never over anything.
bool RenameAside(int folder, const std::string& name, std::string& aside) {
    Random random;
    for (int i = 0; i < kAsideTries; ++i) {
        aside = AsideName(name, random);
        // RENAME_NOREPLACE fails with EEXIST instead of overwriting an entry already under the
        // picked name; only that error tries another name.
        if (renameat2(folder, name.c_str(), folder, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Compares the device and inode of the entry itself, not of a link's target, with the caller's
// key.
bool SameFile(int folder, const std::string& name, const FileKey& key) {
    struct stat st {};
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           FileKey{uint64_t(st.st_dev), uint64_t(st.st_ino)} == key;
}

RemoveOutcome PutBack(int folder, const std::string& aside, const std::string& name,
                      const std::string& native, std::string* keptAs) {
    // If the name was taken meanwhile, the file stays under its aside name, and keptAs gets that
    // name in the path's folder, such as "/a/.b.removing-N" for "/a/b".
    if (renameat2(folder, aside.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0 && keptAs) {
        const size_t slash = native.rfind('/');
        *keptAs = (slash == std::string::npos ? std::string() : native.substr(0, slash + 1)) + aside;
    }
    // Replaced is returned whether or not the entry got its name back.
    return RemoveOutcome::Replaced;
}

} // namespace

RemoveOutcome RemoveFileIfSame(const Text& path, const FileKey& key, bool noLinkInPath, std::string* keptAs) {
    if (keptAs) keptAs->clear();
    const std::string native = NativePathBytes(path);
    if (native.empty() || native.find('\0') != std::string::npos) {
        errno = EINVAL;
        return RemoveOutcome::Failed;
    }
    std::string name;
    const int folder =
        OpenParentFolder(native, noLinkInPath ? FolderLinks::Refuse : FolderLinks::Follow, name);
    if (folder < 0) return errno == ENOENT ? RemoveOutcome::Missing : RemoveOutcome::Failed;
    RemoveOutcome outcome = RemoveOutcome::Failed;
    std::string aside;
    // With no final name there is nothing to remove; reported as EISDIR.
    if (name.empty()) {
        errno = EISDIR;
    } else if (!RenameAside(folder, name, aside)) {
        if (errno == ENOENT) outcome = RemoveOutcome::Missing;
    } else if (!SameFile(folder, aside, key)) {
        outcome = PutBack(folder, aside, name, native, keptAs);
    } else if (unlinkat(folder, aside.c_str(), 0) == 0) {
        outcome = RemoveOutcome::Removed;
    } else {
        // Unlink failed: the file goes back under its name and the unlink's errno is kept for the
        // caller.
        const int error = errno;
        renameat2(folder, aside.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        errno = error;
    }
    // close may change errno, so the outcome's errno is saved around it.
    const int error = errno;
    close(folder);
    errno = error;
    return outcome;
}

} // namespace fw
