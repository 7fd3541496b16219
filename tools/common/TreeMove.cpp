#include "tools/common/TreeMove.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace toolparts {
namespace {

bool Stop(const std::string& path, std::string& failed, int error) {
    failed = path;
    errno = error;
    return false;
}

std::vector<std::string> Names(const OpenFolder& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(dup(folder.Descriptor())), closedir);
    if (dir) rewinddir(dir.get()); // the copy of the descriptor shares its place in the listing
    while (dir) {
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

bool MoveEntry(const OpenFolder& from, const OpenFolder& to, const std::string& name, const std::string& path,
               std::string& failed);

// The entries of one folder into the real folder already at its place.
bool MoveEntries(const OpenFolder& from, const OpenFolder& to, const std::string& path, std::string& failed) {
    for (const std::string& name : Names(from))
        if (!MoveEntry(from, to, name, path + "/" + name, failed)) return false;
    return true;
}

bool MoveEntry(const OpenFolder& from, const OpenFolder& to, const std::string& name, const std::string& path,
               std::string& failed) {
    struct stat made {
    }, there{};
    if (fstatat(from.Descriptor(), name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0)
        return Stop(path, failed, errno);
    const bool occupied = fstatat(to.Descriptor(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (!S_ISDIR(made.st_mode)) {
        if (occupied && S_ISDIR(there.st_mode)) return Stop(path, failed, EISDIR);
        if (from.MoveInto(name, to, name)) return true;
        if (errno == EXDEV && to.CopyFileIn(name, from.PathOf(name))) return true;
        return Stop(path, failed, errno);
    }
    if (!occupied) {
        if (from.MoveInto(name, to, name)) return true;
        if (errno != EXDEV) return Stop(path, failed, errno);
    } else if (!S_ISDIR(there.st_mode)) {
        return Stop(path, failed, ENOTDIR);
    }
    // Opened without following a link swapped in meanwhile.
    const OpenFolder source = from.Existing(name), target = to.Folder(name);
    if (!source.IsOpen() || !target.IsOpen()) return Stop(path, failed, errno);
    return MoveEntries(source, target, path, failed);
}

} // namespace

bool MoveTree(const OpenFolder& from, const OpenFolder& to, const std::string& name, std::string& failed) {
    if (!from.IsOpen() || !to.IsOpen()) return Stop(name, failed, EBADF);
    return MoveEntry(from, to, name, name, failed);
}

} // namespace toolparts
