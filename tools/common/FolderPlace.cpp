#include "tools/common/FolderPlace.h"

#include "kit/FileIdentity.h"

namespace toolparts {

Overlap FolderOverlap(const fw::Text& output, const fw::Text& source) {
    if (source.IsEmpty() || output.IsEmpty()) return Overlap::None;
    // "/." makes each a followed path: a folder given through a link is its target.
    if (FileIdentity::IsWithin(output + "/.", source + "/.")) return Overlap::OutputInSource;
    if (FileIdentity::IsWithin(source + "/.", output + "/.")) return Overlap::SourceInOutput;
    return Overlap::None;
}

bool OutputInsideSource(const fw::Text& output, const fw::Text& source) {
    return FolderOverlap(output, source) == Overlap::OutputInSource;
}

} // namespace toolparts
