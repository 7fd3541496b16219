/*
 * A folder counts as seen while it is on the current descent or once it has been filled for the
 * copy.
 */
#include "kit/VisitedFolders.h"

#include <functional>

bool VisitedFolders::Seen(const FileIdentity& folder) const {
    return ancestors_.count(folder) != 0 || filled_.count(folder) != 0;
}

size_t VisitedFolders::Hash::operator()(const FileIdentity& id) const {
    return std::hash<uint64_t>()(id.Device() * 0x9E3779B97F4A7C15ULL ^ id.Inode());
}
