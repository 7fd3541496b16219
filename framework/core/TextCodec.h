#pragma once
// Character-level reading and writing of the encodings a Text can carry.
// Text builds on it; the kit and the XML library use it for their own byte-level work.
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw::codec {

constexpr uint32_t kReplacement = 0xFFFD;

struct Char {
    uint32_t codePoint;
    size_t length; // bytes taken from the text
    bool valid;    // false for a stray UTF-8 byte or a broken UTF-16 unit
};

// Decode for a character that does not start with a 7-bit byte, or for UTF-16.
Char DecodeBeyondAscii(std::string_view bytes, size_t i, Encoding enc);

// The character that starts at byte i (i < bytes.size()).
// MacRoman and None read one byte through the MacRoman table; UTF-8 is read by the rule of
// fw::utf8, a byte that does not start a valid character there being one character read as
// MacRoman; a broken UTF-16 unit (or a final odd byte) is one character, U+FFFD.
inline Char Decode(std::string_view bytes, size_t i, Encoding enc) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80 && enc != Encoding::UTF16) return {lead, 1, true};
    return DecodeBeyondAscii(bytes, i, enc);
}

// Length of the last character of bytes (not empty), as reading forward would find it.
size_t LastCharLength(std::string_view bytes, Encoding enc);

// Appends the code point in the encoding; false (nothing appended) when it cannot be held.
// None is written as MacRoman.
bool Encode(std::string& out, uint32_t codePoint, Encoding enc);

// Appends the code point, or '?' when the encoding cannot hold it.
void EncodeOrQuestion(std::string& out, uint32_t codePoint, Encoding enc);

// Calls fn(const Char&, size_t byteOffset) for every character; fn returns false to stop.
template <typename Fn> void ForEachChar(std::string_view bytes, Encoding enc, Fn&& fn) {
    size_t i = 0;
    while (i < bytes.size()) {
        Char c = Decode(bytes, i, enc);
        if (!fn(c, i)) return;
        i += c.length;
    }
}

// True when a and b hold the same bytes, ASCII letters compared without regard to case, in any
// locale (the rule of scheme, host and header names).
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A UTF-8 continuation byte (10xxxxxx), by the rule of fw::utf8.
inline bool IsUtf8Continuation(char byte) {
    return utf8::IsContinuation(byte);
}

// The start of the UTF-8 character that holds byte at (at < utf8.size()): at stepped back over
// continuation bytes, but never below lowest.
inline size_t Utf8CharStart(std::string_view utf8, size_t at, size_t lowest = 0) {
    while (at > lowest && IsUtf8Continuation(utf8[at]))
        --at;
    return at;
}

// Where the character after the first count characters of utf8[from, to) begins (to when
// there are no more).
inline size_t Utf8AfterChars(std::string_view utf8, size_t from, size_t to, int64_t count) {
    size_t at = from;
    for (int64_t n = 0; at < to && n < count; ++n) {
        ++at;
        while (at < to && IsUtf8Continuation(utf8[at]))
            ++at;
    }
    return at;
}

// Where the last count characters of utf8[from, to) begin (from when there are no more).
inline size_t Utf8BeforeChars(std::string_view utf8, size_t from, size_t to, int64_t count) {
    size_t at = to;
    for (int64_t n = 0; at > from && n < count; ++n)
        at = Utf8CharStart(utf8, at - 1, from);
    return at;
}

// Byte offset of the character numbered index (0-based); bytes.size() when past the end.
size_t ByteOffsetOfChar(std::string_view bytes, Encoding enc, int64_t index);

} // namespace fw::codec
