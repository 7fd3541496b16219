#include "tools/common/TreeMove.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace toolparts {
namespace {

// Why an entry of made's kind may not take a place that holds there (0 when it may, or when
// the place is free): a folder where a file goes, a file or a link where a folder goes.
int Clash(const struct stat& made, const struct stat* there) {
    if (!there) return 0;
    if (!S_ISDIR(made.st_mode)) return S_ISDIR(there->st_mode) ? EISDIR : 0;
    return S_ISDIR(there->st_mode) ? 0 : ENOTDIR;
}

// One move of a tree. It looks first, moving nothing, for an entry whose place holds what it
// may not replace (a folder where a file goes, a file or a link where a folder goes), so that
// such a clash stops the move before anything is moved; then it moves.
class TreeMover {
  public:
    explicit TreeMover(MoveResult& result) : result_(result) {}

    // Whether entry `name` of from can go to the same name in to, its folders looked into.
    bool Fits(const OpenFolder& from, const OpenFolder& to, const std::string& name,
              const std::string& path) {
        struct stat made {
        }, there{};
        if (fstatat(from.Descriptor(), name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0)
            return Stop(path, errno);
        if (fstatat(to.Descriptor(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return true;
        if (const int clash = Clash(made, &there)) return Stop(path, clash);
        if (!S_ISDIR(made.st_mode)) return true;
        const OpenFolder source = from.Existing(name), target = to.Existing(name);
        if (!source.IsOpen() || !target.IsOpen()) return Stop(path, errno);
        for (const std::string& entry : source.Names())
            if (!Fits(source, target, entry, path + "/" + entry)) return false;
        return true;
    }

    bool Move(const OpenFolder& from, const OpenFolder& to, const std::string& name,
              const std::string& path) {
        struct stat made {
        }, there{};
        if (fstatat(from.Descriptor(), name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0)
            return Stop(path, errno);
        const bool occupied = fstatat(to.Descriptor(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        // Looked at again: the place may have changed since Fits.
        if (const int clash = Clash(made, occupied ? &there : nullptr)) return Stop(path, clash);
        if (!S_ISDIR(made.st_mode)) {
            if (from.MoveInto(name, to, name)) return Moved();
            if (errno == EXDEV && to.CopyFileIn(name, from.PathOf(name))) return Moved();
            return Stop(path, errno);
        }
        if (!occupied) {
            if (from.MoveInto(name, to, name)) return Moved();
            if (errno != EXDEV) return Stop(path, errno);
        }
        // Opened without following a link swapped in meanwhile.
        const OpenFolder source = from.Existing(name), target = to.Folder(name);
        if (!source.IsOpen() || !target.IsOpen()) return Stop(path, errno);
        for (const std::string& entry : source.Names())
            if (!Move(source, target, entry, path + "/" + entry)) return false;
        return true;
    }

  private:
    bool Stop(const std::string& path, int error) {
        result_.failed = path;
        errno = error;
        return false;
    }
    bool Moved() {
        result_.partly = true;
        return true;
    }

    MoveResult& result_;
};

} // namespace

bool MoveTree(const OpenFolder& from, const OpenFolder& to, const std::string& name, MoveResult& result) {
    result = MoveResult{};
    if (!from.IsOpen() || !to.IsOpen()) {
        result.failed = name;
        errno = EBADF;
        return false;
    }
    TreeMover mover(result);
    if (!mover.Fits(from, to, name, name)) return false;
    return mover.Move(from, to, name, name);
}

} // namespace toolparts
