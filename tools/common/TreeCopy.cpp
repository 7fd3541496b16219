/*
 * Copies a folder tree into an already opened destination folder, one entry at a time in sorted
 * name order. visited_ holds the identities (device and inode) of folders: Enter and Leave bracket
 * each source folder being copied, and Fill marks each destination. Any folder that Seen reports
 * is passed over instead of recursed into, which stops links back into the tree or into a copy.
 * Only the first failure's message is kept in problem_, and it is reported when a top-level copy
 * fails and failure_ is set. Dangling links are skipped without a failure, and a failing entry
 * does not stop its siblings.
 */
#include "tools/common/TreeCopy.h"

#include "framework/core/Thread.h"
#include "tools/common/SourceTreeCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace toolparts {
namespace {

// A link whose target is missing: the one entry a copy passes over.
bool IsDanglingLink(const std::string& path, int statError) {
    // stat failed with ENOENT, but lstat finds a link: the link exists and its target does not.
    struct stat own {};
    return statError == ENOENT && lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
}

FileIdentity IdentityOf(const struct stat& st) {
    return FileIdentity(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
}

} // namespace

void TreeCopy::PassOver(const std::string& path) {
    struct stat st {};
    // A path that stat cannot read is ignored; otherwise its identity is marked so the copy will
    // pass over it.
    if (stat(path.c_str(), &st) == 0) visited_.Fill(IdentityOf(st));
}

bool TreeCopy::Failed(const std::string& path, int error) {
    // Only the first failure is described; later ones still return false but keep that message.
    if (problem_.empty()) problem_ = "cannot copy \"" + path + "\": " + std::strerror(error);
    return false;
}

bool TreeCopy::IsFolder(const std::string& source, struct stat& st) {
    if (stat(source.c_str(), &st) != 0) return Failed(source, errno);
    // A source that exists but is not a folder fails with ENOTDIR's text.
    return S_ISDIR(st.st_mode) || Failed(source, ENOTDIR);
}

bool TreeCopy::Reported(bool copied) const {
    if (!copied && !failure_.empty()) ReportProblem(failure_, problem_);
    return copied;
}

bool TreeCopy::Copy(const std::string& source, const OpenFolder& destination) {
    struct stat st {};
    return Reported(IsFolder(source, st) && CopyFolder(source, st, destination));
}

bool TreeCopy::CopyAsFolder(const std::string& source, const OpenFolder& into, const std::string& name) {
    struct stat st {};
    if (!IsFolder(source, st)) return Reported(false);
    const OpenFolder folder = into.Folder(name);
    // The failure message uses errno as Folder left it.
    return Reported(folder.IsOpen() ? CopyFolder(source, st, folder) : Failed(source, errno));
}

bool TreeCopy::CopyFolder(const std::string& source, const struct stat& src, const OpenFolder& destination) {
    struct stat dst {};
    // A closed destination, or one that fstat cannot read, is reported as EBADF.
    if (!destination.IsOpen() || fstat(destination.Descriptor(), &dst) != 0) return Failed(source, EBADF);
    const FileIdentity srcId = IdentityOf(src), dstId = IdentityOf(dst);
    if (srcId == dstId) return Failed(source, EINVAL); // a folder cannot be copied onto itself
    visited_.Enter(srcId);
    visited_.Fill(dstId);
    // Leave runs whatever CopyEntries returns, so a failed subtree does not stay entered.
    const bool result = CopyEntries(source, destination);
    visited_.Leave(srcId);
    return result;
}

bool TreeCopy::CopyEntries(const std::string& source, const OpenFolder& destination) {
    // The stream is closed on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(source.c_str()), closedir);
    if (!dir) return Failed(source, errno);
    std::vector<std::string> names;
    for (;;) {
        // errno is cleared before each readdir, so the end of the stream (null with errno 0) can
        // be told from an error.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (errno != 0) return Failed(source, errno);
    // The stream is closed before recursing, so a deep tree does not hold one open folder per
    // level.
    dir.reset();
    // Sorting makes the copy order independent of the folder's own listing order.
    std::sort(names.begin(), names.end());
    bool result = true;
    for (const std::string& name : names) {
        // result is on the right, so every entry is still tried after one has failed.
        result = CopyEntry(source + "/" + name, name, destination) && result;
        // Gives other threads a turn between entries during a long copy.
        fw::YieldToNextThread();
    }
    return result;
}

bool TreeCopy::CopyEntry(const std::string& path, const std::string& name, const OpenFolder& destination) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        const int error = errno;
        return IsDanglingLink(path, error) || Failed(path, error);
    }
    // Anything that is not a folder after following links is copied as a file.
    if (!S_ISDIR(st.st_mode)) return destination.CopyFileIn(name, path) || Failed(path, errno);
    if (visited_.Seen(IdentityOf(st))) return true; // a way back into the tree, or a destination
    const OpenFolder inside = destination.Folder(name);
    if (!inside.IsOpen()) return Failed(path, errno);
    return CopyFolder(path, st, inside);
}

} // namespace toolparts
