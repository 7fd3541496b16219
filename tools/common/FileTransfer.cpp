#include "tools/common/FileTransfer.h"

#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace toolparts {
namespace {
RenameCall gRenameCall = nullptr;
} // namespace

void SetRenameCall(RenameCall call) {
    gRenameCall = call;
}

} // namespace toolparts

namespace {

int Rename(const fw::FolderItem& from, const fw::FolderItem& to) {
    const std::string source = from.NativePath().Bytes();
    const std::string target = to.NativePath().Bytes();
    if (toolparts::gRenameCall) return toolparts::gRenameCall(source.c_str(), target.c_str());
    return std::rename(source.c_str(), target.c_str());
}

// Both paths name one file (links followed): same device and inode.
bool SameFile(const fw::FolderItem& a, const fw::FolderItem& b) {
    struct stat sa {
    }, sb{};
    return stat(a.NativePath().Bytes().c_str(), &sa) == 0 && stat(b.NativePath().Bytes().c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

namespace ViewConst {

bool RenameFile(fw::Text fromPath, fw::Text toPath) {
    if (fromPath.EqualsIgnoreCase(toPath)) return false;
    fw::FolderItemPtr from = GlobalsZu::MyGetFolderItem(fromPath);
    if (!from || !from->Exists()) return false;
    fw::FolderItemPtr to = GlobalsZu::MyGetFolderItem(toPath);
    if (!to) return false;
    // rename(2) replaces the target in one step; the old target is never deleted first.
    if (Rename(*from, *to) == 0) return true;
    return errno == EXDEV && CopyFile(fromPath, toPath);
}

bool CopyFile(fw::Text fromPath, fw::Text toPath) {
    fw::FolderItemPtr from = GlobalsZu::MyGetFolderItem(fromPath);
    fw::FolderItemPtr to = GlobalsZu::MyGetFolderItem(toPath);
    if (!from || !to || !from->IsRegularFile()) return false;
    if (SameFile(*from, *to)) return true;
    if (to->IsFolder()) return false;
    // The copy goes to a temporary file beside the target and is renamed over it when done.
    return from->CopyFileTo(*to);
}

} // namespace ViewConst
