// Copying folder trees and replacing an item by a copy of another.
#include "kit/FileIdentity.h"
#include "kit/FolderCopier.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"

namespace ViewConst {

bool CopyFolder(const fw::Text& source, const fw::Text& destination) {
    FolderCopier copier;
    return copier.Copy(source, destination);
}

bool CopyFileB(const fw::Text& from, const fw::Text& to) {
    fw::FolderItemPtr src = GlobalsZu::MyGetFolderItem(from);
    if (!src) return false;
    fw::FolderItemPtr dst = GlobalsZu::MyGetFolderItem(to);
    if (!dst) return false;
    // Clearing the target must never delete the source: not when both are one item, and
    // not when the target holds the source.
    if (FileIdentity::IsWithin(src->NativePath(), dst->NativePath())) return false;
    if (dst->Exists()) {
        dst->Delete();
        if (dst->Exists()) DeleteFolderOrApp(to);
        if (dst->Exists()) return false; // what is still there would receive the copy inside it
    }
    if (!src->CopyFileTo(*dst)) return false;
    return CopyFolder(from, to);
}

} // namespace ViewConst
