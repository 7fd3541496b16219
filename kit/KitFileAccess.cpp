// Opening items to all users, and the visible flag.
#include "kit/KitFiles.h"
#include "kit/KitSystemServices.h"

namespace ViewConst {

void AllUsersFullAccess(const fw::Text& path) {
    try {
        // chmod(2) on the path itself: no command line is built, so nothing in the name can
        // be taken as a command or an option.
        const int mode = DirectoryExists(path) ? 0777 : 0666;
        if (fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path)) item->SetPermissions(mode);
    } catch (...) {
        // The caller never learns whether the mode changed.
    }
}

void AllUsersFullAccessOnMac(const fw::FolderItemPtr&) {}

void SetInvisible(const fw::Text&) {
    // An item is hidden here when its name starts with "."; hiding it would mean renaming
    // it, which would move it away from the path its users know. The item stays as it is.
}

} // namespace ViewConst
