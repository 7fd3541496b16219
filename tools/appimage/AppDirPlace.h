#pragma once
// Puts the AppDir a build made in its work folder in the place of the old one in the output
// folder, so that the name holds a whole AppDir throughout: the old one until the new one is
// there. The two are swapped in one rename (RENAME_EXCHANGE); where the file system cannot
// swap, the old one is moved into the work folder first and then the new one renamed into
// place, and the old one is moved back when that fails. The old one, now in the work folder,
// is removed last; what of it cannot be removed is moved beside the new one, named after it
// with ".old" (".old-2" and so on, never over anything), or else stays in the work folder,
// whose lock file then stays too, so that the next build tries again.
#include "tools/common/OpenFolder.h"

#include <string>

namespace appimage {

struct AppDirPlaces {
    std::string output; // the output folder's path
    std::string work;   // the work folder's path
};

// Empty when the new AppDir `name` of the work folder is in place in the output folder and
// the old one has gone; otherwise, for a message, the path that failed, its cause and what
// is left, separated by empty lines.
std::string PlaceAppDir(const toolparts::OpenFolder& work, const toolparts::OpenFolder& output,
                        const std::string& name, const AppDirPlaces& places);

} // namespace appimage
