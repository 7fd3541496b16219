#include "grid/engine/ShownText.h"

#include <algorithm>
#include <string>

namespace grid {

namespace {

bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the character after the first count characters of s[from, to) begins (to when
// there are no more).
size_t AfterChars(const std::string& s, size_t from, size_t to, int64_t count) {
    size_t at = from;
    for (int64_t n = 0; at < to && n < count; ++n)
        do
            ++at;
        while (at < to && Continuation(s[at]));
    return at;
}

// Where the last count characters of s[from, to) begin.
size_t BeforeChars(const std::string& s, size_t from, size_t to, int64_t count) {
    size_t at = to;
    for (int64_t n = 0; at > from && n < count; ++n)
        do
            --at;
        while (at > from && Continuation(s[at]));
    return at;
}

} // namespace

fw::Text ShownText(const fw::Text& text, int64_t maxLines, int64_t maxChars) {
    maxLines = std::max<int64_t>(maxLines, 1);
    maxChars = std::max<int64_t>(maxChars, 1);
    const std::string s = text.ToUTF8();
    std::string shown;
    bool cut = false;
    size_t start = 0;
    for (int64_t line = 1;; ++line) {
        const size_t found = s.find_first_of("\r\n", start);
        const size_t end = found == std::string::npos ? s.size() : found;
        const size_t headEnd = AfterChars(s, start, end, maxChars);
        const size_t tailStart = BeforeChars(s, headEnd, end, maxChars);
        shown.append(s, start, headEnd - start).append(s, tailStart, end - tailStart);
        cut = cut || headEnd < tailStart;
        if (end == s.size()) break;
        if (line == maxLines) {
            cut = true;
            break;
        }
        const size_t next = s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? end + 2 : end + 1;
        shown.append(s, end, next - end);
        start = next;
    }
    return cut ? fw::Text(std::move(shown)) : text;
}

} // namespace grid
