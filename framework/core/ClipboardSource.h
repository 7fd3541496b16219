#pragma once
// Where clipboard reads come from: this program's own content when it owns the clipboard
// (it knows what it put there); else the light X11 reader, bounded, whether the toolkit is
// loaded or not; the toolkit as a last resort (a display without X11).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fw::clipsource {

// One look at the clipboard: content larger than maxBytes is not read, and an owner that did
// not answer in time is asked nothing more in the same look.
struct Look {
    size_t maxBytes = static_cast<size_t>(-1);
    bool ownerStalled = false;
};

std::vector<std::string> Targets(Look& look);
std::optional<std::string> Data(Look& look, const std::string& target);
std::optional<std::string> Text(Look& look); // UTF-8

} // namespace fw::clipsource
