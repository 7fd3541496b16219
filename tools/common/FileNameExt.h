#pragma once
// Path texts of the builder tools: extension replacement and the path-form hook.
#include "framework/core/Text.h"

namespace ViewConst {

// The path with the extension of its last component replaced by ext, which carries its own
// dot (".AppDir"); only the last "." after the last "/" counts, and a component without one
// gets ext appended. An empty ext removes the extension.
fw::Text ChangeFileExt(fw::Text path, fw::Text ext);

// Path-form hook for paths read from an options file: the path unchanged.
fw::Text CarbonOrCocoaPath(fw::Text path);

} // namespace ViewConst
