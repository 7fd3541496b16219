#pragma once
// A copy into an existing folder writes through every link it meets there: a link in place of
// the application folder, or of a folder inside it, would carry the template, the archive and
// the runtime into whatever folder the link leads to, over the files there. The build looks
// for such links before it writes anything.
#include "framework/core/Text.h"

#include <string>

namespace assembler {

// The first symbolic link among the target folder and the folders inside it that a copy of
// the source folder's tree (links in the source followed, as the copy follows them) would
// write into; the empty text when there is none. Only what exists at the target is looked at.
std::string LinkOnCopyPath(const std::string& source, const std::string& target);

} // namespace assembler
