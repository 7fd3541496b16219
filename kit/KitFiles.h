#pragma once
// File items for path texts, tests for files and folders, deletion, whole-file data.
// A missing file or folder is never an error.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

namespace GlobalsZu {

// The framework's item for the path (which need not exist); null for the empty text or
// when no item can be made. A trailing "/" names the same item.
fw::FolderItemPtr MyGetFolderItem(const fw::Text& path);

} // namespace GlobalsZu

namespace ViewConst {

// The item's path, with "/" appended for an existing folder; empty for null.
fw::Text MyAbsolutePath(const fw::FolderItemPtr& item);
// The folder of the running program, ending with "/"; empty when it cannot be named.
fw::Text GetApplicationPath();
// "Applications" beside the system folder (null when it cannot be named).
fw::FolderItemPtr GetApplicationFolder();

bool DirectoryExists(const fw::Text& path); // never raises; false for "/"
bool FileExists(const fw::Text& path);      // a folder counts
void DeleteFile(const fw::Text& path);      // a file, link or empty folder; silent

// data := the file's exact bytes (no encoding), or the empty text when there is no
// readable regular file. The file is opened read-only.
void DataFileRead(const fw::Text& path, fw::Text& data);
// Replaces the file's content with the exact bytes of data: a temporary file in the same
// folder is written and renamed over the old one, so a failed write leaves the old file.
// Nothing happens when the folder does not exist. True when the file was written.
bool DataFileWrite(const fw::Text& path, const fw::Text& data);

// Makes the folder when nothing exists at the path (its parent must exist). Raises
// KitFileError for an empty path, a path that gives no item, or a folder that cannot be made.
void CreateFolder(const fw::Text& path);

} // namespace ViewConst
