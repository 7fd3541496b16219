// Deleting a file or a folder tree; links are removed as links, never followed.
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitSystemServices.h"
#include "framework/core/Thread.h"

namespace ViewConst {

void DeleteFolderOrApp(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item) return;
    AllUsersFullAccessOnMac(item);
    if (!item->IsFolder() || item->IsLink()) {
        item->Delete();
        return;
    }
    for (int64_t i = item->Count(); i >= 1; --i) {
        if (fw::FolderItemPtr entry = item->TrueItem(i)) {
            AllUsersFullAccessOnMac(entry);
            if (entry->IsLink())
                entry->Delete();
            else
                DeleteFolderOrApp(MyAbsolutePath(entry));
        }
        fw::YieldToNextThread();
    }
    item->Delete();
}

} // namespace ViewConst
