// Keywords that open files, programs and web pages.
#include "runtime/Commands.h"
#include "runtime/KeywordHandlers.h"

#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Commands {

std::string RunFailure(const fw::Text& path) {
    const fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item || !item->Exists()) return "nothing is at the path";
    if (item->Launch()) return std::string();
    // A file the system cannot run, or one the desktop's opener found nothing to open with.
    if (item->LastErrorCode() == ENOEXEC) return "nothing could start or open it";
    return std::string("it could not be started or opened: ") + std::strerror(item->LastErrorCode());
}

} // namespace Commands

namespace Keywords {

// A path that cannot be started or opened is answered "FAILED" by the dispatcher, which says why.
fw::Text Run(const Commands::RequestFields& request) {
    const std::string failure = Commands::RunFailure(request.Field(2));
    if (!failure.empty()) throw std::runtime_error(request.Field(2).ToUTF8() + ": " + failure);
    return fw::Text("Done");
}

fw::Text ShowURL(const Commands::RequestFields& request) {
    fw::ShowURL(request.Field(2));
    return request.Field(2);
}

} // namespace Keywords
