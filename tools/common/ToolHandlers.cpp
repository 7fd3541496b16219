/*
 * Implements the shared handlers: the chooser writes its result back into a field, folders open
 * through the kit's item lookup, and the videos page comes from the program settings, with the
 * vendor's site as the default.
 */
#include "tools/common/ToolHandlers.h"

#include "framework/core/FolderItem.h"
#include "framework/core/Settings.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/common/OptionsPath.h"
#include "tools/common/VendorSettings.h"

namespace toolhandlers {

void ChooseFolderInto(fw::TextField& field) {
    // The chooser starts at the field's current text, and its result replaces that text.
    field.SetText(ViewConst::MySelectFolder(field.GetText(), false));
}

void OpenFolder(const fw::Text& path) {
    if (fw::FolderItemPtr folder = GlobalsZu::MyGetFolderItem(path)) folder->OpenWithDefaultHandler();
}

void ShowDatabaseFolder() {
    // The folder part of the options file's path.
    OpenFolder(ViewConst::MyExtractFilePath(ViewConst::GetOptionName()));
}

fw::Text VideosPage() {
    // A stored "VideosPage" setting wins over the vendor default; either way, surrounding blanks
    // are trimmed.
    return fw::Settings::Program().Get("VideosPage", ToolSettings::VendorWebSite() + "/videos").Trim();
}

void OpenVideosPage() {
    fw::ShowURL(VideosPage());
}

} // namespace toolhandlers
