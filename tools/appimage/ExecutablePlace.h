#pragma once
// Where the executable lands in the AppDir. The build copies the source folder's content into
// usr/bin, so an executable at <source>/bin/app runs from usr/bin/bin/app; one outside the
// source folder is not in the AppDir at all.
#include "framework/core/Text.h"

namespace appimage {

inline constexpr char kExecutableOutsideSource[] = "Executable Outside Source Folder";

// The executable's path below the source folder, as the copy reproduces it ("app",
// "bin/app"): what follows the longest leading part of the executable path that is the
// source folder (links followed). The empty text when no leading part is the source folder,
// when the executable is the source folder itself, or when what follows climbs out (..).
fw::Text PathBelowSource(const fw::Text& source, const fw::Text& executable);

} // namespace appimage
