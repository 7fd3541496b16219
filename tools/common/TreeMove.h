#pragma once
// Moves what a build made in its work folder into the output, so that nothing of the build
// but whole files ever appears there: a folder the output lacks arrives in one rename, and
// into a folder the output already has each entry is moved the same way (a file replaces
// what is at its name, a link as itself, never followed), so that what else it holds stays.
// A folder whose place holds a file or a link, or a file whose place holds a folder, is not
// moved: such a clash is looked for before anything moves, and stops the move whole. Across
// file systems the file is copied in instead (to a temporary name, then renamed). A move that
// fails midway for another cause (no room, no access) leaves the entries already moved.
#include "tools/common/OpenFolder.h"

#include <string>

namespace toolparts {

struct MoveResult {
    std::string failed;  // the entry that stopped the move (below the name moved, that name included)
    bool partly = false; // a failed move had already moved entries into the folder
};

// Moves the folder `name` of `from` to the same name in `to`. False with errno, and what
// stopped it in result.
bool MoveTree(const OpenFolder& from, const OpenFolder& to, const std::string& name, MoveResult& result);

} // namespace toolparts
