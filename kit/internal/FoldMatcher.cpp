// Case-folded Knuth-Morris-Pratt search over a text's characters.
#include "kit/internal/FoldMatcher.h"

#include "kit/internal/CharScan.h"

#include <cstring>

namespace kitinternal {

namespace {

// Decodes the pattern in its own encoding and folds each code point, so the search compares folded
// characters whatever the searched text's encoding.
std::vector<uint32_t> FoldedCharacters(const fw::Text& text) {
    std::vector<uint32_t> folded;
    const std::string& b = text.Bytes();
    for (size_t i = 0; i < b.size();) {
        const fw::codec::Char c = fw::codec::Decode(b, i, text.GetEncoding());
        folded.push_back(Fold(c.codePoint));
        i += c.length;
    }
    return folded;
}

} // namespace

FoldMatcher::FoldMatcher(const fw::Text& pattern) : matcher_(FoldedCharacters(pattern)) {
    // One slot per pattern character: the ring holds the byte offsets of the last m characters
    // fed.
    starts_.assign(matcher_.Size(), 0);
}

bool FoldMatcher::IsPlainByte(char& lower, char& upper) const {
    if (matcher_.Size() != 1) return false;
    const uint32_t c = matcher_.Pattern()[0]; // folded: a letter is in lower case
    // The Kelvin sign folds onto "k" and the long s onto "s".
    if (c >= 0x80 || c == 'k' || c == 's') return false;
    lower = static_cast<char>(c);
    // A non-letter gives the same byte twice: 'a' gives 'a' and 'A', while '1' gives '1' and '1'.
    upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : lower;
    return true;
}

namespace {

// Outside UTF-16 an ASCII byte always stands for itself, so a byte search finds it.
bool FindPlainByte(char lower, char upper, std::string_view bytes, fw::Encoding enc, size_t from,
                   ByteMatch& match, bool wantCharIndex) {
    const char* begin = bytes.data() + from;
    const char* end = bytes.data() + bytes.size();
    const char* hit = nullptr;
    // With a single byte the C library scan is enough; otherwise each byte is tested against both
    // cases.
    if (lower == upper) {
        hit = static_cast<const char*>(std::memchr(begin, lower, static_cast<size_t>(end - begin)));
    } else {
        for (const char* p = begin; p < end; ++p) {
            if (*p == lower || *p == upper) {
                hit = p;
                break;
            }
        }
    }
    if (!hit) return false;
    match.start = static_cast<size_t>(hit - bytes.data());
    match.end = match.start + 1;
    // Counted separately because byte and character offsets differ outside single-byte encodings.
    if (wantCharIndex) match.charIndex = CountChars(bytes.substr(from, match.start - from), enc);
    return true;
}

} // namespace

bool FindFolded(FoldMatcher& matcher, std::string_view bytes, fw::Encoding enc, size_t from, ByteMatch& match,
                bool wantCharIndex) {
    const size_t m = matcher.Size();
    // An empty pattern, or a start at or past the end, never matches.
    if (m == 0 || from >= bytes.size()) return false;
    char lower = 0, upper = 0;
    if (enc != fw::Encoding::UTF16 && matcher.IsPlainByte(lower, upper))
        return FindPlainByte(lower, upper, bytes, enc, from, match, wantCharIndex);
    // Clears any partial match left from an earlier search.
    matcher.Reset();
    std::vector<size_t>& starts = matcher.StartRing();
    size_t slot = 0;
    int64_t fed = 0;
    size_t i = from;
    while (i < bytes.size()) {
        const fw::codec::Char c = fw::codec::Decode(bytes, i, enc);
        starts[slot] = i;
        // After this step, slot points at the oldest of the last m offsets. With m = 3 and
        // characters at bytes 0, 1 and 3, the third feed leaves slot at 0, whose entry 0 is the
        // match start.
        slot = slot + 1 == m ? 0 : slot + 1;
        ++fed;
        i += c.length;
        if (matcher.Feed(Fold(c.codePoint))) {
            match.start = starts[slot]; // the oldest of the last m characters
            match.end = i;
            // The number of characters fed minus the pattern length. For example, a 2-character
            // pattern matched at the fifth character gives 3. This is filled even when
            // wantCharIndex is false.
            match.charIndex = fed - static_cast<int64_t>(m);
            // Leaves the matcher clean for the next call.
            matcher.Reset();
            return true;
        }
    }
    return false;
}

} // namespace kitinternal
