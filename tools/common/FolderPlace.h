#pragma once
// Where a build's output lies against its source folder: an output that is the source folder,
// lies inside it, or holds it would be packed into its own result (each build packing the one
// before it), so both tools refuse it. Folders are compared by what their paths lead to, links
// followed: the device and inode of each folder on the way up, never their names, so a sibling
// whose name merely begins alike ("/a/out2" beside "/a/out") is apart.
#include "framework/core/Text.h"

namespace toolparts {

// The messages both tools show for such folders.
inline constexpr char kOutputInsideSource[] = "Output Folder Inside Source Folder";
inline constexpr char kSourceInsideOutput[] = "Source Folder Inside Output";

enum class Overlap { None, OutputInSource, SourceInOutput };

// How the folder a build writes lies against its source: the output is the source or lies
// somewhere below it, or the source lies below the output. None when either path is empty or
// leads nowhere.
Overlap FolderOverlap(const fw::Text& output, const fw::Text& source);

// True when the output folder (links followed) is the source folder (links followed) or lies
// somewhere below it.
bool OutputInsideSource(const fw::Text& output, const fw::Text& source);

} // namespace toolparts
