#pragma once
// Where a build's output lies against its source folder: an output folder that is the source
// folder, or lies inside it, would be packed into its own result, so both tools refuse it.
#include "framework/core/Text.h"

namespace toolparts {

// The message both tools show for such an output folder.
inline constexpr char kOutputInsideSource[] = "Output Folder Inside Source Folder";

// True when the output folder (links followed) is the source folder (links followed) or lies
// somewhere below it.
bool OutputInsideSource(const fw::Text& output, const fw::Text& source);

} // namespace toolparts
