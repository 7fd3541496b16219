#include "tools/common/OptionsPath.h"

#include "framework/core/Application.h"
#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"
#include "kit/KitPaths.h"

namespace {

// Makes the folder and any missing parents; a part that cannot be made ends the attempt.
// Private to the user, as preferences are.
void MakeFolders(const fw::FolderItemPtr& folder) {
    if (!folder || folder->Exists()) return;
    MakeFolders(folder->Parent());
    folder->CreateAsFolder(0700);
}

fw::Text ShortVersion() {
    fw::Application* app = fw::Application::Current();
    return app ? app->Version.shortVersion : fw::Text();
}

fw::Text WithSeparator(fw::Text folderPath) {
    const fw::Text separator = ViewConst::GetPathSeparator();
    if (folderPath.Right(1) != separator) folderPath += separator;
    return folderPath;
}

// A file left directly in the preferences folder by earlier versions goes into "Brackwell".
void MoveOldOptions(const fw::Text& oldPath, const fw::Text& newPath) {
    if (!ViewConst::FileExists(oldPath)) return;
    fw::FolderItemPtr oldItem = GlobalsZu::MyGetFolderItem(oldPath);
    fw::FolderItemPtr newItem = GlobalsZu::MyGetFolderItem(newPath);
    if (oldItem && newItem) oldItem->MoveFileTo(*newItem);
}

} // namespace

namespace ViewConst {

fw::Text GetOptionName() {
    fw::FolderItemPtr preferences = fw::SpecialFolder::Preferences();
    MakeFolders(preferences);
    const fw::Text preferencesPath = WithSeparator(MyAbsolutePath(preferences));
    const fw::Text folderPath = preferencesPath + "Brackwell";
    if (!DirectoryExists(folderPath)) MakeFolders(GlobalsZu::MyGetFolderItem(folderPath));
    const fw::Text fileName = ShortVersion() + ".ini";
    const fw::Text newPath = folderPath + GetPathSeparator() + fileName;
    if (!FileExists(newPath)) MoveOldOptions(preferencesPath + fileName, newPath);
    return newPath;
}

} // namespace ViewConst
