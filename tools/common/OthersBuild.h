#pragma once
// Another user's living build of the same output in a shared output folder. Each user's work
// folder has a name of its own, so the lock of one user's folder never meets another user's
// build: each build, once its own folder is locked, looks at every other user's folder for
// the same output. Those folders can be entered by all (mode 0711) and their lock files read
// (0644), so a shared lock taken without waiting tells a living build (its lock held) from a
// dead one. The modes only let others look: they prove nothing. A folder whose lock file
// cannot be read (made so by hand, or by an older build) counts as a living build's, since
// two builds writing one output at once would spoil it.
#include "tools/common/OpenFolder.h"

#include <string>
#include <sys/types.h>

namespace toolparts {

// The user's name for the number, or "user " and the number.
std::string UserName(uid_t user);

// The sentence that refuses the build when another user's build of the same output may be
// writing (`own` is this user's work folder's name, `prefix` the tool's); empty when none is.
std::string OthersBuild(const OpenFolder& output, const std::string& prefix, const std::string& own);

} // namespace toolparts
