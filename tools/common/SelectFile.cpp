#include "tools/common/SelectFile.h"

#include "framework/core/Dialogs.h"
#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"
#include "kit/KitModal.h"

#include <exception>

namespace {

// The folder to open at: the item itself, or the folder holding it when it is a file.
// Null (the dialog's default folder) when no item can be made for the path.
fw::FolderItemPtr StartFolder(const fw::Text& startPath) {
    try {
        fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(startPath);
        if (item && item->Exists() && !item->IsFolder()) return item->Parent();
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

fw::Text FilterPatterns(const fw::Text& filter) {
    return filter.EqualsIgnoreCase("anyfile") ? fw::Text() : filter;
}

} // namespace

namespace ViewConst {

fw::Text MySelectFile(fw::Text startPath, fw::Text filter) {
    DialogStart("Dialog");
    fw::OpenFileDialogOptions options;
    options.title = "Select a file";
    options.filterPatterns = FilterPatterns(filter);
    if (!startPath.IsEmpty()) options.initialFolder = StartFolder(startPath);
    const fw::FolderItemPtr chosen = fw::OpenFileDialog(options);
    DialogEnd(nullptr);
    return chosen ? MyAbsolutePath(chosen) : fw::Text();
}

} // namespace ViewConst
