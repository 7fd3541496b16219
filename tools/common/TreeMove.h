#pragma once
// Moves what a build made in its work folder into the output, so that nothing of the build
// but whole files ever appears there: a folder the output lacks arrives in one rename, and
// into a folder the output already has each entry is moved the same way (a file replaces
// what is at its name, a link as itself, never followed), so that what else it holds stays.
// A folder whose place holds a file or a link, or a file whose place holds a folder, is not
// moved: the move stops there. Across file systems the file is copied in instead (to a
// temporary name, then renamed).
#include "tools/common/OpenFolder.h"

#include <string>

namespace toolparts {

// Moves the folder `name` of `from` to the same name in `to`. False with errno, the path of
// the entry that stopped it (below `name`, `name` included) in `failed`.
bool MoveTree(const OpenFolder& from, const OpenFolder& to, const std::string& name, std::string& failed);

} // namespace toolparts
