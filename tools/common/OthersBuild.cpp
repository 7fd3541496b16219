#include "tools/common/OthersBuild.h"

#include "tools/common/WorkFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolparts {
std::string UserName(uid_t user) {
    const struct passwd* entry = getpwuid(user);
    return entry ? std::string(entry->pw_name) : "user " + std::to_string(user);
}

namespace {

// The user whose work folder for the same output the name is (its number, the same hash).
bool SameOutput(const std::string& name, const std::string& prefix, const std::string& own, uid_t* user) {
    const size_t dash = own.rfind('-');
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() || name.size() < own.size() - dash ||
        name.compare(name.size() - (own.size() - dash), std::string::npos, own, dash) != 0)
        return false;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - (own.size() - dash));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    *user = static_cast<uid_t>(std::stoul(number));
    return *user != geteuid();
}

// 0 when the lock file in the folder at the name is free or missing, or no build's (a link,
// not a regular file, not the folder's owner's); EWOULDBLOCK while a build holds it; else
// why it cannot be known (EACCES: it cannot be read). The owner is said in `owner`.
int LockHeld(const OpenFolder& output, const std::string& name, uid_t* owner) {
    const int folder =
        openat(output.Descriptor(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat dir {
    }, lock{};
    if (folder < 0 || fstat(folder, &dir) != 0) {
        if (folder >= 0) close(folder);
        return 0; // a link or a file: no build's
    }
    *owner = dir.st_uid;
    const int fd =
        openat(folder, WorkFolder::kLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int opened = errno;
    close(folder);
    // Missing: its build, if it lives, has not locked it yet, and looks for this one once it has.
    if (fd < 0) return opened == ENOENT || opened == ELOOP ? 0 : opened;
    int state = 0;
    if (fstat(fd, &lock) == 0 && S_ISREG(lock.st_mode) && lock.st_uid == dir.st_uid) {
        while ((state = flock(fd, LOCK_SH | LOCK_NB) == 0 ? 0 : errno) == EINTR) {
        }
    }
    close(fd);
    return state;
}

} // namespace

std::string OthersBuild(const OpenFolder& output, const std::string& prefix, const std::string& own) {
    for (const std::string& name : output.Names()) {
        uid_t user = 0, owner = 0;
        if (!SameOutput(name, prefix, own, &user)) continue;
        const int state = LockHeld(output, name, &owner);
        if (state == 0) continue;
        if (state == EWOULDBLOCK)
            return "Another build of the same output, by " + UserName(owner) +
                   ", is writing in this output folder.";
        return "Another build of the same output, by " + UserName(owner) +
               ", may be writing in this output folder: its work folder " + name +
               " cannot be looked into (" + std::strerror(state) + "). Build once " + UserName(owner) +
               " has removed it, or build into another folder.";
    }
    return std::string();
}

} // namespace toolparts
