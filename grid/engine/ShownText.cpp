/*
 * Walks the text one line at a time, copying each kept line's head, its tail and the break after
 * it, and builds a new text only when something was left out.
 */
#include "grid/engine/ShownText.h"

#include "framework/core/TextCodec.h"

#include <algorithm>
#include <string>

namespace grid {

fw::Text ShownText(const fw::Text& text, int64_t maxLines, int64_t widthPixels) {
    maxLines = std::max<int64_t>(maxLines, 1);
    // A character takes at least one pixel: no more than the width can show from each end.
    const int64_t maxChars = std::max<int64_t>(widthPixels, 1);
    const std::string s = text.ToUTF8();
    std::string shown;
    bool cut = false;
    size_t start = 0;
    for (int64_t line = 1;; ++line) {
        const size_t found = s.find_first_of("\r\n", start);
        const size_t end = found == std::string::npos ? s.size() : found;
        const size_t headEnd = fw::codec::Utf8AfterChars(s, start, end, maxChars);
        // The tail never starts before headEnd, so a short line is copied once with no overlap;
        // with width 3, "abcdefgh" keeps "abc" and "fgh" and counts as cut.
        const size_t tailStart = fw::codec::Utf8BeforeChars(s, headEnd, end, maxChars);
        shown.append(s, start, headEnd - start).append(s, tailStart, end - tailStart);
        cut = cut || headEnd < tailStart;
        if (end == s.size()) break;
        if (line == maxLines) {
            cut = true;
            break;
        }
        // A carriage return followed by a line feed is one break, copied whole.
        const size_t next = s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? end + 2 : end + 1;
        shown.append(s, end, next - end);
        start = next;
    }
    return cut ? fw::Text(std::move(shown)) : text;
}

} // namespace grid
