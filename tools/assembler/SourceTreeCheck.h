#pragma once
// What zip would meet in a source folder, looked at before it runs. zip follows links and
// stores their targets' content, and it skips what it cannot read while still ending well;
// so a folder link that leads back to one of its own folders would make it run without
// end, and an unreadable entry would be missing from an archive that looks complete.
#include <string>

namespace assembler {

// Walks the folder's entries as "zip -r" stores them (top-level names that begin with "."
// left out, links followed). The empty text when every entry can be read and no folder
// link loops; otherwise a line that names the first looping link or unreadable entry.
std::string SourceTreeProblem(const std::string& folder);

} // namespace assembler
