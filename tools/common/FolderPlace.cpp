#include "tools/common/FolderPlace.h"

#include "kit/FileIdentity.h"

namespace toolparts {

bool OutputInsideSource(const fw::Text& output, const fw::Text& source) {
    if (source.IsEmpty() || output.IsEmpty()) return false;
    // "/." makes the source a followed path: a source given through a link is its target.
    return FileIdentity::IsWithin(output, source + "/.");
}

} // namespace toolparts
