#pragma once
// Opening a path without following a symbolic link in any of its components: the path
// is walked one folder at a time from the root (or the working folder), each folder
// opened with O_NOFOLLOW and checked on its descriptor, so that no folder on the way can
// be swapped for a link between the check and the use. Internal to the framework core.
#include <string>
#include <sys/types.h>

namespace fw {

// The folder that holds the path's last component, opened with O_PATH, and that
// component's name (empty when the path ends in "/"). With noLinks, a link in any folder
// of the path fails with ELOOP and sets linkInFolders; without, the folder is opened as
// the system resolves it. -1 with errno on failure.
int OpenParentFolder(const std::string& path, bool noLinks, std::string& name, bool* linkInFolders = nullptr);

// Opens the path with the flags (O_NOFOLLOW added) after walking its folders without
// following a link. A link in a folder fails with ELOOP and sets linkInFolders; a link as
// the last component fails with ELOOP (or, with O_PATH, is refused the same way).
int OpenWithoutLinks(const std::string& path, int flags, mode_t mode = 0, bool* linkInFolders = nullptr);

} // namespace fw
