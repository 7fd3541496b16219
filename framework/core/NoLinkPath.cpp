// Component-by-component opening of a path that follows no symbolic link.
#include "framework/core/NoLinkPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Closes the descriptor keeping errno.
void CloseKeepingError(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

// The next folder below `folder`, opened as the entry itself (never the target of a link).
int StepInto(int folder, const std::string& component, bool* linkInFolders) {
    const int next = openat(folder, component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return -1;
    struct stat st {};
    if (fstat(next, &st) != 0) {
        CloseKeepingError(next);
        return -1;
    }
    if (S_ISDIR(st.st_mode)) return next;
    close(next);
    if (S_ISLNK(st.st_mode)) {
        if (linkInFolders) *linkInFolders = true;
        errno = ELOOP;
    } else {
        errno = ENOTDIR;
    }
    return -1;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int OpenParentFolder(const std::string& path, bool noLinks, std::string& name, bool* linkInFolders) {
    if (linkInFolders) *linkInFolders = false;
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!noLinks) return open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);

    int folder = open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> parts = Components(path);
    parts.pop_back(); // the last component is the name
    for (const std::string& part : parts) {
        if (folder < 0) return -1;
        if (part.empty() || part == ".") continue;
        const int next = StepInto(folder, part, linkInFolders);
        CloseKeepingError(folder);
        folder = next;
    }
    return folder;
}

int OpenWithoutLinks(const std::string& path, int flags, mode_t mode, bool* linkInFolders) {
    std::string name;
    const int folder = OpenParentFolder(path, true, name, linkInFolders);
    if (folder < 0) return -1;
    const int fd = openat(folder, name.empty() ? "." : name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    CloseKeepingError(folder);
    if (fd < 0 || !(flags & O_PATH)) return fd;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISLNK(st.st_mode)) {
        close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

} // namespace fw
