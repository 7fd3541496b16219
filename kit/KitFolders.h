#pragma once
// Whole folders: make a path level by level, choose a folder, delete and copy trees.
#include "framework/core/Text.h"

#include <cstdint>

namespace ViewConst {

// Makes every missing folder of the path. A level that is a file or cannot be made stops
// the work; with showErrors the kit's error box names it (message 36 or 34).
void ForceDirectories(const fw::Text& path, bool showErrors);
// The part of the path in front of its n-th "/" (the whole path when there are fewer).
fw::Text DirectoryPathExtract(const fw::Text& path, int64_t n);
// The folder chooser ("Select"); the chosen folder without a trailing "/". Cancelled: the
// start path, or the empty text when cancelGivesEmpty.
fw::Text MySelectFolder(const fw::Text& startPath, bool cancelGivesEmpty);
// Deletes the file, or the folder with everything in it; a link is removed as a link and
// its target is never touched. Silent.
void DeleteFolderOrApp(const fw::Text& path);
// Copies everything inside the source folder into the destination folder (made when
// missing), replacing files of the same name and keeping permission bits. Links are
// followed; a link that leads back into the tree being copied, and the destination itself
// when it lies inside the source, are passed over. False when any copy or folder creation
// failed, or when source and destination are the same folder.
bool CopyFolder(const fw::Text& source, const fw::Text& destination);
// Replaces whatever is at the target by a copy of the file or folder at the source. False
// on failure, and when the target is the source or holds it (nothing is deleted then).
bool CopyFileB(const fw::Text& from, const fw::Text& to);

} // namespace ViewConst
