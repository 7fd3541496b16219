#pragma once
// Path texts of the builder tools: extension replacement, the path-form hook and the test
// for a name that stays inside the folder it is put in.
#include "framework/core/Text.h"

namespace ViewConst {

// The path with the extension of its last component replaced by ext, which carries its own
// dot (".AppDir"); only the last "." after the last "/" counts, and a component without one
// gets ext appended. An empty ext removes the extension.
fw::Text ChangeFileExt(fw::Text path, fw::Text ext);

// Path-form hook for paths read from an options file: the path unchanged.
fw::Text CarbonOrCocoaPath(fw::Text path);

} // namespace ViewConst

namespace toolparts {

// True for a name that names one entry inside a folder: not empty, no "/", and neither "."
// nor "..", which would name the folder itself or its parent.
bool IsOneFileName(const fw::Text& name);

} // namespace toolparts
