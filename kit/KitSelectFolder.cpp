/*
 * Lets the user pick a folder in the framework's folder dialog, starting at the given path, and
 * returns its path without a trailing "/".
 */
#include "framework/core/Dialogs.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitModal.h"
#include "kit/KitPaths.h"

namespace ViewConst {

fw::Text MySelectFolder(const fw::Text& startPath, bool cancelGivesEmpty) {
    DialogStart(fw::Text("Dialog"));
    fw::FolderDialogOptions options;
    options.actionCaption = fw::Text("Select");
    try {
        options.initialFolder = GlobalsZu::MyGetFolderItem(startPath);
    } catch (...) {
        options.initialFolder = fw::FolderItem::FromPath(fw::Text()); // the program's folder
    }
    fw::FolderItemPtr chosen = fw::SelectFolderDialog(options);
    DialogEnd(nullptr);
    // On cancel, the caller chooses whether to get the empty text or the start path unchanged.
    if (!chosen) return cancelGivesEmpty ? fw::Text() : startPath;
    fw::Text s = MyAbsolutePath(chosen);
    // A chosen item that is not a folder is reduced to the folder that holds it.
    if (!chosen->IsFolder()) s = MyExtractFilePath(s);
    DropTrailingPathSeparator(s);
    return s;
}

} // namespace ViewConst
