// File items, existence tests and deletion.
#include "kit/KitFiles.h"

#include "kit/KitError.h"
#include "kit/KitPaths.h"

namespace GlobalsZu {

fw::FolderItemPtr MyGetFolderItem(const fw::Text& path) {
    // The empty path gives null before the framework is asked, so every caller here treats it as
    // "no item".
    if (path.IsEmpty()) return nullptr;
    return fw::FolderItem::FromPath(path);
}

} // namespace GlobalsZu

namespace ViewConst {

fw::Text MyAbsolutePath(const fw::FolderItemPtr& item) {
    if (!item) return fw::Text();
    fw::Text path = item->NativePath();
    // "/" is added only when missing, so a path already ending in "/" does not get a second one.
    if (item->IsFolder() && !path.Bytes().ends_with('/')) path += fw::Text("/");
    return path;
}

fw::Text GetApplicationPath() {
    // The framework is asked for the empty path directly, because MyGetFolderItem would return
    // null for it. ExtractFilePath then keeps the folder part.
    fw::FolderItemPtr folder = fw::FolderItem::FromPath(fw::Text());
    if (!folder) return fw::Text();
    return ExtractFilePath(MyAbsolutePath(folder));
}

fw::FolderItemPtr GetApplicationFolder() {
    fw::FolderItemPtr system = fw::SpecialFolder::System();
    // Either step may give null; the chain stops at the first null.
    fw::FolderItemPtr parent = system ? system->Parent() : nullptr;
    return parent ? parent->Child(fw::Text("Applications")) : nullptr;
}

bool DirectoryExists(const fw::Text& path) {
    // Any exception from the lookup reads as false, so this test never raises.
    try {
        if (path.IsEmpty()) return false;
        fw::Text p = path;
        DropTrailingPathSeparator(p);
        fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(p);
        return item && item->IsFolder() && item->Exists();
    } catch (...) {
        return false;
    }
}

bool FileExists(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    return item && item->Exists();
}

void DeleteFile(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    // A missing item is passed over without error.
    if (item && item->Exists()) item->Delete();
}

void CreateFolder(const fw::Text& path) {
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item) throw KitFileError("No folder can be made for the path \"" + path.ToUTF8() + "\"");
    // An existing item of any kind, even a file, ends the call without error.
    if (item->Exists()) return;
    if (!item->CreateAsFolder())
        throw KitFileError("The folder \"" + path.ToUTF8() + "\" could not be created (error " +
                           std::to_string(item->LastErrorCode()) + ")");
}

} // namespace ViewConst
