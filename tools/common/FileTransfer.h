#pragma once
// Moving and copying the builder tools' files. Neither ever deletes the old target before
// the new file is in place: a failed move or copy leaves whatever was at the target.
#include "framework/core/Text.h"

namespace ViewConst {

// Moves the source file to the target path, replacing a file there (rename(2)). Across
// file systems the file is copied instead and the source stays. False when the two paths
// are equal ignoring letter case, when no file is at the source, or when the move or copy
// failed.
bool RenameFile(fw::Text fromPath, fw::Text toPath);

// Copies the source file to the target path through a temporary file that replaces the
// target when complete. A target that is the source itself (by device and inode) is left
// as it is and counts as copied. False when either path names no item, the source is no
// file, the target is a folder, or the copy failed.
bool CopyFile(fw::Text fromPath, fw::Text toPath);

} // namespace ViewConst

namespace toolparts {

// The call RenameFile moves with: rename(2) unless a test puts another in its place (for
// example one failing with EXDEV, to reach the copy). nullptr restores rename(2).
using RenameCall = int (*)(const char* from, const char* to);
void SetRenameCall(RenameCall call);

} // namespace toolparts
