#include "kit/FileIdentity.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// A path's bytes as the file system sees them (as the framework's file items name them).
std::string Native(const fw::Text& path) {
    const fw::Encoding enc = path.GetEncoding();
    return enc == fw::Encoding::UTF8 || enc == fw::Encoding::None ? path.Bytes() : path.ToUTF8();
}

bool Usable(const std::string& native) {
    return !native.empty() && native.find('\0') == std::string::npos;
}

bool StatPath(const std::string& native, struct stat& st) {
    return Usable(native) && stat(native.c_str(), &st) == 0;
}

constexpr int kMaxDepth = 1024;

} // namespace

std::optional<FileIdentity> FileIdentity::Of(const fw::Text& path) {
    struct stat st {};
    if (!StatPath(Native(path), st)) return std::nullopt;
    return FileIdentity(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
}

bool FileIdentity::IsWithin(const fw::Text& inner, const fw::Text& outer) {
    // The outer item itself: a link there holds nothing but the link.
    const std::string outerPath = Native(outer);
    struct stat st {};
    if (!Usable(outerPath) || lstat(outerPath.c_str(), &st) != 0) return false;
    const FileIdentity target(st.st_dev, st.st_ino);
    std::string path = Native(inner);
    if (!StatPath(path, st)) return false;
    if (FileIdentity(st.st_dev, st.st_ino) == target) return true;
    // A file is inside whatever holds its real folder: the one its path leads to with every
    // link resolved and a bare name taken from the working folder. From a folder, ".."
    // follows the real tree.
    if (!S_ISDIR(st.st_mode)) {
        char real[PATH_MAX];
        if (!realpath(path.c_str(), real)) return true; // cannot tell where it lies: assume the worst
        path = real;
        const size_t slash = path.find_last_of('/');
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
    }
    FileIdentity previous(0, 0);
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        if (!StatPath(path, st)) break;
        const FileIdentity here(st.st_dev, st.st_ino);
        if (here == target) return true;
        if (depth > 0 && here == previous) return false; // reached the root: the root is its own parent
        previous = here;
        path += "/..";
    }
    return true; // the way up could not be followed to the root: assume the worst
}
