// Searching texts: first position, position from a start, overlapping count.
#include "kit/KitText.h"

#include "kit/internal/CharScan.h"
#include "kit/internal/FoldMatcher.h"

#include <algorithm>

namespace ViewConst {

int64_t Pos(const fw::Text& find, const fw::Text& text) {
    if (find.IsEmpty()) return 0;
    return text.InStr(find);
}

int64_t PosAfter(const fw::Text& find, const fw::Text& text, int64_t start, bool byteWise) {
    if (find.IsEmpty()) return 0;
    start = std::max<int64_t>(start, 1);
    return byteWise ? text.InStrB(find, start) : text.InStr(find, start);
}

int64_t CountStrInStr(const fw::Text& find, const fw::Text& text) {
    kitinternal::FoldMatcher matcher(find);
    if (matcher.Empty()) return 0;
    // After each match the matcher keeps its overlap, so overlapping matches count.
    int64_t count = 0;
    const std::string& bytes = text.Bytes();
    for (size_t i = 0; i < bytes.size();) {
        const fw::codec::Char c = fw::codec::Decode(bytes, i, text.GetEncoding());
        i += c.length;
        if (matcher.Feed(kitinternal::Fold(c.codePoint))) {
            ++count;
            matcher.AfterMatch(true);
        }
    }
    return count;
}

} // namespace ViewConst
