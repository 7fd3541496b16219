#include "tools/appimage/AppDirPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace appimage {
namespace {

// The old AppDir's name in the work folder when it is moved there first: an AppDir's name
// always ends in ".AppDir", so it is never the new one's.
constexpr char kAside[] = "previous";
constexpr int kBesideNames = 9;
constexpr char kOldKept[] = "The old AppDir is unchanged, and the new one is not kept.";

std::string Said(const std::string& path, int error, const std::string& left) {
    return path + "\n\n" + std::strerror(error) + ".\n\n" + left;
}

// Moves the entry `from` of the work folder beside the AppDir in the output folder under the
// first free name of "<name>.old", "<name>.old-2" and so on; the name used, or empty.
std::string MoveBeside(const toolparts::OpenFolder& work, const std::string& from,
                       const toolparts::OpenFolder& output, const std::string& name) {
    for (int n = 1; n <= kBesideNames; ++n) {
        const std::string beside = name + (n == 1 ? ".old" : ".old-" + std::to_string(n));
        if (renameat2(work.Descriptor(), from.c_str(), output.Descriptor(), beside.c_str(),
                      RENAME_NOREPLACE) == 0)
            return beside;
        if (errno != EEXIST) break;
    }
    return std::string();
}

// Removes the old AppDir, now `old` in the work folder; what cannot go is said with its place.
std::string RemoveOld(const toolparts::OpenFolder& work, const toolparts::OpenFolder& output,
                      const std::string& old, const std::string& name, const AppDirPlaces& places) {
    toolparts::OpenFolder::Stayed stayed;
    if (work.Remove(old, &stayed)) return std::string();
    const std::string below = stayed.path.substr(old.size()); // "" or "/<path inside it>"
    const std::string beside = MoveBeside(work, old, output, name);
    const std::string left = beside.empty() ? places.work + "/" + old : places.output + "/" + beside;
    return Said(left + below, stayed.error,
                "The new AppDir is in place. What is left of the old one is in " + left + ".");
}

// Moves the new AppDir in where nothing stands at the name, never over what comes there
// meanwhile: true when it is in; else errno (EEXIST when something stands there).
bool MoveInNew(const toolparts::OpenFolder& work, const toolparts::OpenFolder& output,
               const std::string& name) {
    if (renameat2(work.Descriptor(), name.c_str(), output.Descriptor(), name.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) return false;
    // A file system that cannot refuse to replace: the name is looked at first.
    struct stat st {};
    if (fstatat(output.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && work.MoveInto(name, output, name);
}

} // namespace

std::string PlaceAppDir(const toolparts::OpenFolder& work, const toolparts::OpenFolder& output,
                        const std::string& name, const AppDirPlaces& places) {
    const std::string target = places.output + "/" + name;
    if (MoveInNew(work, output, name)) return std::string();
    if (errno != EEXIST) return Said(target, errno, "The new AppDir is not kept.");
    if (renameat2(work.Descriptor(), name.c_str(), output.Descriptor(), name.c_str(), RENAME_EXCHANGE) == 0)
        return RemoveOld(work, output, name, name, places);
    if (errno != EINVAL && errno != ENOSYS) return Said(target, errno, kOldKept);
    // A file system that cannot swap: the old one aside first, and back when the new one fails.
    if (!output.MoveInto(name, work, kAside)) return Said(target, errno, kOldKept);
    if (work.MoveInto(name, output, name)) return RemoveOld(work, output, kAside, name, places);
    const int error = errno;
    if (work.MoveInto(kAside, output, name))
        return Said(target, error, "The old AppDir is back in place, and the new one is not kept.");
    const std::string beside = MoveBeside(work, kAside, output, name);
    const std::string left = beside.empty() ? places.work + "/" + kAside : places.output + "/" + beside;
    return Said(target, error, "The old AppDir could not be put back: it is in " + left + ".");
}

} // namespace appimage
