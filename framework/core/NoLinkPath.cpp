// Component-by-component opening of a path that follows only the symbolic links its rule
// allows.
#include "framework/core/NoLinkPath.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// As many links as the system itself expands in one path.
constexpr int kMostLinks = 40;

std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> parts;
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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int OpenStart(bool absolute) {
    return open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Walks the path's folders (every component but the last) one entry at a time, each
// opened as the entry itself; a link is followed only when the rule allows it. Returns
// the last folder (O_PATH) or -1 with errno; a refused link gives ELOOP, sets *refused and
// leaves in refusedAt the path walked up to and including it.
int WalkFolders(const std::string& path, FolderLinks rule, bool* refused, std::string* refusedAt) {
    std::deque<std::string> pending = Components(path);
    pending.pop_back(); // the last component is the name
    int folder = OpenStart(path.starts_with('/'));
    std::string walked = path.starts_with('/') ? "" : ".";
    int expansions = 0;
    while (folder >= 0 && !pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        const int next = openat(folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (next < 0 || fstat(next, &st) != 0) {
            if (next >= 0) CloseKeepingError(next);
            CloseKeepingError(folder);
            return -1;
        }
        if (S_ISDIR(st.st_mode)) {
            close(folder);
            folder = next;
            walked += "/" + part;
            continue;
        }
        std::string target;
        const bool link = S_ISLNK(st.st_mode);
        const bool allowed = link && rule == FolderLinks::TrustedOnly && TrustedLink(folder, st);
        if (!allowed || ++expansions > kMostLinks || !ReadLinkAt(next, "", target)) {
            if (link && !allowed) {
                if (refused) *refused = true;
                if (refusedAt) *refusedAt = walked + "/" + part;
            }
            if (!link)
                errno = ENOTDIR;
            else if (!allowed || expansions > kMostLinks)
                errno = ELOOP;
            CloseKeepingError(next);
            CloseKeepingError(folder);
            return -1;
        }
        close(next);
        std::deque<std::string> expanded = Components(target);
        pending.insert(pending.begin(), expanded.begin(), expanded.end());
        if (target.starts_with('/')) {
            close(folder);
            folder = OpenStart(true);
            walked.clear();
        }
    }
    return folder;
}

} // namespace

bool ReadLinkAt(int folder, const std::string& name, std::string& target) {
    char buf[PATH_MAX];
    const ssize_t n = readlinkat(folder, name.c_str(), buf, sizeof buf);
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= sizeof buf) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buf, static_cast<size_t>(n));
    return true;
}

bool TrustedLink(int folder, const struct stat& link) {
    struct stat st {};
    if (fstat(folder, &st) != 0) return false;
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == 0 || link.st_uid == st.st_uid;
}

int OpenParentFolder(const std::string& path, FolderLinks rule, std::string& name, bool* linkRefused) {
    if (linkRefused) *linkRefused = false;
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (rule == FolderLinks::Follow) return open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return WalkFolders(path, rule, linkRefused, nullptr);
}

int OpenWithoutLinks(const std::string& path, int flags, mode_t mode, bool* linkInFolders) {
    std::string name;
    const int folder = OpenParentFolder(path, FolderLinks::Refuse, name, linkInFolders);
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

std::string UntrustedFolderLink(const std::string& path) {
    bool refused = false;
    std::string at;
    const int folder = WalkFolders(path, FolderLinks::TrustedOnly, &refused, &at);
    if (folder >= 0) close(folder);
    return refused ? at : std::string();
}

} // namespace fw
