// Whole-file data: exact bytes in and out, no encoding applied.
#include "framework/core/FileOps.h"
#include "kit/KitFiles.h"
#include "kit/KitPaths.h"

namespace ViewConst {

void DataFileRead(const fw::Text& path, fw::Text& data) {
    data = fw::Text::FromBytes(std::string());
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item || !item->Exists()) return;
    fw::CarefulReadOptions options;
    options.noFollow = false;      // a link to a file reads the file
    options.requireRegular = true; // a folder, FIFO or device reads as nothing
    fw::CarefulRead read = fw::ReadFileCarefully(item->NativePath(), options);
    if (read.bytes) data = fw::Text::FromBytes(std::move(*read.bytes));
}

bool DataFileWrite(const fw::Text& path, const fw::Text& data) {
    if (!DirectoryExists(ExtractFilePath(path))) return false;
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    if (!item) return false;
    return fw::ReplaceFileContents(item->NativePath(), data.Bytes());
}

} // namespace ViewConst
