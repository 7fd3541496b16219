#pragma once
// Character counts and boundaries of a text's bytes for the kit's linear scans, read by the
// framework's decoder (fw::codec::Decode), as fw::Text reads them.
#include "framework/core/Text.h"
#include "framework/core/TextCodec.h"

#include <cstdint>
#include <string_view>

namespace kitinternal {

inline bool IsSingleByte(fw::Encoding enc) {
    return enc == fw::Encoding::MacRoman || enc == fw::Encoding::None;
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
