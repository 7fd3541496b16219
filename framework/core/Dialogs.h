#pragma once
// File and folder dialogs, shown modally. Null when cancelled or without a display.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"
#include <functional>

namespace fw {

struct FolderDialogOptions {
    Text title;
    Text actionCaption = "Select";
    FolderItemPtr initialFolder;
};
FolderItemPtr SelectFolderDialog(const FolderDialogOptions& options);

struct OpenFileDialogOptions {
    Text title;
    Text actionCaption;
    FolderItemPtr initialFolder;
    Text filterPatterns;  // ";"-separated glob patterns, e.g. "*.png;*.svg"; empty: all files
};
FolderItemPtr OpenFileDialog(const OpenFileDialogOptions& options);

// Tests replace the dialogs with answers of their own (an empty hook restores the dialogs).
void SetFolderDialogHook(std::function<FolderItemPtr(const FolderDialogOptions&)> hook);
void SetOpenFileDialogHook(std::function<FolderItemPtr(const OpenFileDialogOptions&)> hook);

} // namespace fw
