#pragma once
// What the builder tools meet in a source folder, looked at before they pack or copy it.
// Both follow links and store their targets' content, and both take only folders and the
// content of regular files: a FIFO, a socket or a device (or a link to one) would be left
// out or read without end, a folder link that leads back to one of its own folders would
// make the walk endless, and an entry that cannot be read would be missing from a result
// that looks complete.
#include "framework/core/Text.h"

#include <string>
#include <vector>

namespace toolparts {

// Whether the walk looks at the entries directly in the source folder whose names begin
// with "." (the assembler's zip is not given them; the AppDir copy takes them).
enum class TopLevelHidden { Walked, LeftOut };

// Walks the folder's entries with links followed. The empty text when every entry is a
// readable folder or regular file and no folder link loops; otherwise a line that names
// the first entry that is not. Given the folders the build writes in (the output folder
// first, then the application folder and the work folder), a folder the walk meets that is
// one of them or any folder below the application folder or the work folder, by device and
// inode whatever the route (the source itself, a link, a bind mount of one of them anywhere),
// and a link that leads into the output folder, are such entries too (the build would
// pack what it writes, or an earlier build's result), and the path goes to outputEntry. Given `entries`,
// every folder and file the walk meets goes there as its path below the folder, a folder's ending in "/" (as
// an archive names them).
std::string SourceTreeProblem(const std::string& folder, TopLevelHidden hidden,
                              const std::vector<std::string>& written = {},
                              std::string* outputEntry = nullptr,
                              std::vector<std::string>* entries = nullptr);

// Writes "<failure>: <problem>" on standard error, a final "." of the failure left off.
void ReportProblem(const std::string& failure, const std::string& problem);

// True when the walk finds nothing; otherwise reports the problem and returns false.
bool SourceTreeWhole(const fw::Text& folder, TopLevelHidden hidden, const std::string& failure);

// The same for a build that writes into those folders, which shows what stops it: the
// failure message, or for an entry that leads into them the message both tools show for an
// output inside the source, followed by the entry's path.
bool SourceTreeReady(const fw::Text& folder, TopLevelHidden hidden, const std::string& failure,
                     const std::vector<std::string>& written);

// Reports and shows a problem the walk found as SourceTreeReady does, for a caller that walks
// the tree itself; false.
bool RefuseSource(const std::string& failure, const std::string& problem, const std::string& outputEntry);

} // namespace toolparts
