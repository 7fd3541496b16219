#pragma once
// Where clipboard reads come from: the display backend once it is loaded; before that, the
// light X11 reader (so a program that only looks at the clipboard never starts the toolkit);
// the backend as a last resort.
#include <optional>
#include <string>
#include <vector>

namespace fw::clipsource {

std::vector<std::string> Targets();
std::optional<std::string> Data(const std::string& target);
std::optional<std::string> Text(); // UTF-8

} // namespace fw::clipsource
