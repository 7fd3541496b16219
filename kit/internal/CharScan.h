#pragma once
// Character boundaries of a text's bytes, read the same way as fw::Text reads them:
// strict UTF-8 where a stray byte is one character (read as MacRoman), big-endian UTF-16
// where a broken unit is one character, and one byte a character for MacRoman and raw bytes.
#include "framework/core/Text.h"

#include <cstdint>
#include <string_view>

namespace kitinternal {

struct CharAt {
    uint32_t codePoint;
    size_t length;
};

// The character that starts at byte i (i < bytes.size()).
CharAt DecodeSlow(std::string_view bytes, size_t i, fw::Encoding enc);

inline bool IsSingleByte(fw::Encoding enc) {
    return enc == fw::Encoding::MacRoman || enc == fw::Encoding::None;
}

inline CharAt DecodeAt(std::string_view bytes, size_t i, fw::Encoding enc) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80 && enc != fw::Encoding::UTF16) return {b, 1};
    return DecodeSlow(bytes, i, enc);
}

// The suite's case folding with a table for ASCII (equal to fw::FoldCase everywhere).
inline uint32_t Fold(uint32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
    return fw::FoldCase(cp);
}

// Byte offset where the last `count` characters of bytes begin (0 when it holds fewer).
size_t StartOfLastChars(std::string_view bytes, int64_t count, fw::Encoding enc);

// Byte offset just past `count` characters counted from byte `from` (clamped to the end).
size_t OffsetAfterChars(std::string_view bytes, size_t from, int64_t count, fw::Encoding enc);

// Number of characters in bytes.
int64_t CountChars(std::string_view bytes, fw::Encoding enc);

} // namespace kitinternal
