// Keywords that open files, programs and web pages.
#include "runtime/Commands.h"
#include "runtime/KeywordHandlers.h"

#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"

namespace Commands {

bool DoRun(const fw::Text& path) {
    const fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item || !item->Exists()) return false;
    return item->Launch();
}

} // namespace Commands

namespace Keywords {

fw::Text Run(const Commands::RequestFields& request) {
    return fw::Text(Commands::DoRun(request.Field(2)) ? "Done" : "FAILED");
}

fw::Text ShowURL(const Commands::RequestFields& request) {
    fw::ShowURL(request.Field(2));
    return request.Field(2);
}

} // namespace Keywords
