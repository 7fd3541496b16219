#pragma once
// Maps the font names programs use to fonts this system has.
#include <string>

namespace fw::gtkb {

// "System" (or "") is the desktop's interface font, "Monaco" a monospace font that
// Debian ships; other names are Pango family names and pass unchanged.
std::string FontFamilyFor(const std::string& name);

} // namespace fw::gtkb
