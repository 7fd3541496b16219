#include "tools/appimage/ExecutablePlace.h"

#include "kit/FileIdentity.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace appimage {
namespace {

// The path's components without empty and "." ones, which name nothing of their own.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t from, size_t to) {
    std::string path;
    for (size_t i = from; i < to; ++i)
        path += (i > from ? "/" : "") + parts[i];
    return path;
}

} // namespace

fw::Text PathBelowSource(const fw::Text& source, const fw::Text& executable) {
    const std::optional<FileIdentity> sourceId = FileIdentity::Of(source);
    const std::string path = executable.ToUTF8();
    if (!sourceId || path.empty()) return fw::Text();
    const std::vector<std::string> parts = Components(path);
    const std::string lead = path.front() == '/' ? "/" : "";
    // The longest leading part first: the part that is the source folder tells where the copy
    // puts the rest. A ".." in the rest climbs out of the folder (after a link, out of the
    // link's target), so such a path counts as outside.
    for (size_t n = parts.size(); n-- > 0;) {
        const std::string prefix = n == 0 && lead.empty() ? "." : lead + Joined(parts, 0, n);
        if (FileIdentity::Of(fw::Text(prefix)) != sourceId) continue;
        for (size_t i = n; i < parts.size(); ++i)
            if (parts[i] == "..") return fw::Text();
        return fw::Text(Joined(parts, n, parts.size()));
    }
    return fw::Text();
}

} // namespace appimage
