#pragma once
// The file object of a path, as the console uses it to start the runtime.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

namespace ZuTernvale {

// The framework's item for the path; null when no item can be made for it.
fw::FolderItemPtr LocalGetFolderItem(const fw::Text& path);

} // namespace ZuTernvale
