// White space, line ends and reversal.
#include "kit/KitText.h"

#include "kit/internal/CharScan.h"

#include <vector>

namespace ViewConst {

// Only a single character of at most four bytes can pass. The byte check comes first, so a long
// text is rejected without counting its characters. Only space, tab, CR and LF count as white
// space.
bool IsWhitespace(const fw::Text& text) {
    if (text.Bytes().size() > 4 || text.Length() != 1) return false;
    const uint32_t c = text.Asc();
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

fw::Text StripLeadingTrailingWhitespace(const fw::Text& text) {
    return text.Trim();
}

// After the trim, every CR and LF left inside the text is removed as well; without keepEncoding
// the result is converted to MacRoman.
fw::Text StripLeadingTrailingWhitespaceAllCRLF(const fw::Text& text, bool keepEncoding) {
    fw::Text s = StripLeadingTrailingWhitespace(text);
    s = RemoveCharacterStr(s, fw::Text("\r"));
    s = RemoveCharacterStr(s, fw::Text("\n"));
    return keepEncoding ? s : s.ConvertEncoding(fw::Encoding::MacRoman);
}

// Reverses by characters, not bytes: it first records each decoded character's byte span, then
// copies the spans back to front. Example: UTF-8 "aé" (bytes 61 C3 A9) becomes C3 A9 61.
fw::Text ReverseString(const fw::Text& text) {
    const std::string& b = text.Bytes();
    std::vector<std::pair<size_t, size_t>> chars; // byte start and length of each character
    for (size_t i = 0; i < b.size();) {
        const size_t length = fw::codec::Decode(b, i, text.GetEncoding()).length;
        chars.emplace_back(i, length);
        i += length;
    }
    std::string out;
    out.reserve(b.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out.append(b, it->first, it->second);
    return fw::Text(std::move(out), text.GetEncoding());
}

fw::Text ReverseStringLowercase(const fw::Text& text) {
    return ReverseString(text).Lower();
}

} // namespace ViewConst
