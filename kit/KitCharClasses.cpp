// Character classes and number texts.
#include "kit/KitValidation.h"
#include "kit/internal/CharScan.h"

namespace {

bool InRange(const fw::Text& ch, const char* first, const char* last) {
    return fw::Text::Compare(ch, fw::Text(first)) >= 0 && fw::Text::Compare(ch, fw::Text(last)) <= 0;
}

// One character by its folded code, as the range test decides for a single character.
bool FoldedAlphaNumeric(uint32_t cp) {
    const uint32_t f = kitinternal::Fold(cp);
    return (f >= 'a' && f <= 'z') || (f >= '0' && f <= '9');
}

} // namespace

namespace GlobalsZu {

bool AlphaNumeric(const fw::Text& ch) {
    return InRange(ch, "a", "z") || InRange(ch, "A", "Z") || InRange(ch, "0", "9");
}

bool Alpha(const fw::Text& ch) {
    return InRange(ch, "a", "z") || InRange(ch, "A", "Z");
}

} // namespace GlobalsZu

namespace XMLModule {

bool Numeric(const fw::Text& ch) {
    return InRange(ch, "0", "9") || fw::Text::Compare(ch, fw::Text("-")) == 0;
}

} // namespace XMLModule

namespace ViewConst {

bool NumericDigits(const fw::Text& ch) {
    return InRange(ch, "0", "9");
}

bool Ascii7Bit(const fw::Text& ch) {
    if (ch.IsEmpty()) return false;
    const uint32_t code = ch.Asc();
    return code >= 1 && code <= 127;
}

bool NumericValue(const fw::Text& text) {
    if (text.IsEmpty()) return false;
    const std::string& b = text.Bytes();
    size_t index = 0; // characters before the current one
    for (size_t i = 0; i < b.size(); ++index) {
        const fw::codec::Char c = fw::codec::Decode(b, i, text.GetEncoding());
        i += c.length;
        const bool digit = c.codePoint >= '0' && c.codePoint <= '9';
        if (digit) continue;
        // Only a leading minus sign with digits after it.
        if (c.codePoint != '-' || index > 0 || i >= b.size()) return false;
    }
    return true;
}

fw::Text CleanAlphaNumeric(const fw::Text& text) {
    const std::string& b = text.Bytes();
    std::string out;
    for (size_t i = 0; i < b.size();) {
        const fw::codec::Char c = fw::codec::Decode(b, i, text.GetEncoding());
        if (FoldedAlphaNumeric(c.codePoint)) out.append(b, i, c.length);
        i += c.length;
    }
    return fw::Text(std::move(out), text.GetEncoding());
}

} // namespace ViewConst
