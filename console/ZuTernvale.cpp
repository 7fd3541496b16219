/*
 * Hands the path straight to the framework's FolderItem::FromPath and returns that item unchanged.
 */
#include "console/ZuTernvale.h"

namespace ZuTernvale {

fw::FolderItemPtr LocalGetFolderItem(const fw::Text& path) {
    return fw::FolderItem::FromPath(path);
}

} // namespace ZuTernvale
