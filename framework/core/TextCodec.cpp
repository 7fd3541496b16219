// Decoding and encoding single characters in UTF-8, UTF-16 (big-endian), MacRoman.
#include "framework/core/TextCodec.h"

#include "framework/core/Utf8.h"

namespace fw::codec {
namespace {

uint8_t At(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}

// A stray byte (one that starts no valid character here) is one character read as MacRoman.
Char DecodeUTF8(std::string_view b, size_t i) {
    // Length 0 means the byte starts no valid sequence. That byte alone is read through the
    // MacRoman table and marked invalid, so reading always advances.
    const size_t n = utf8::SequenceLength(b, i);
    if (n == 0) return {macroman::ToUnicode(At(b, i)), 1, false};
    return {utf8::CodePoint(b, i, n), n, true};
}

Char DecodeUTF16(std::string_view b, size_t i) {
    // A final lone byte cannot form a unit and becomes one invalid character of length 1.
    if (i + 1 >= b.size()) return {kReplacement, 1, false};
    const uint32_t unit = (uint32_t(At(b, i)) << 8) | At(b, i + 1);
    if (unit < 0xD800 || unit > 0xDFFF) return {unit, 2, true};
    // A high surrogate combines with a following low one. E.g. D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (unit <= 0xDBFF && i + 3 < b.size()) {
        const uint32_t low = (uint32_t(At(b, i + 2)) << 8) | At(b, i + 3);
        if (low >= 0xDC00 && low <= 0xDFFF)
            return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4, true};
    }
    // A lone or reversed surrogate takes its two bytes as one invalid U+FFFD.
    return {kReplacement, 2, false};
}

void AppendUnit(std::string& out, uint32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

} // namespace

Char DecodeBeyondAscii(std::string_view bytes, size_t i, Encoding enc) {
    switch (enc) {
    case Encoding::UTF8:
        return DecodeUTF8(bytes, i);
    case Encoding::UTF16:
        return DecodeUTF16(bytes, i);
    case Encoding::MacRoman:
    case Encoding::None:
        break;
    }
    // MacRoman and None read one byte, always valid.
    return {macroman::ToUnicode(At(bytes, i)), 1, true};
}

size_t LastCharLength(std::string_view b, Encoding enc) {
    const size_t end = b.size();
    if (enc == Encoding::UTF16) {
        // An odd size ends in a lone byte, which forward reading takes as one character.
        if (end % 2 == 1) return 1;
        if (end >= 4) {
            const uint32_t high = (uint32_t(At(b, end - 4)) << 8) | At(b, end - 3);
            const uint32_t low = (uint32_t(At(b, end - 2)) << 8) | At(b, end - 1);
            if (high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) return 4;
        }
        return 2;
    }
    // Single-byte tags, and UTF-8 ending on a non-continuation byte, end in a one-byte character;
    // bytes must not be empty.
    if (enc != Encoding::UTF8 || !utf8::IsContinuation(b[end - 1])) return 1;
    // A lead byte is always where a character starts; it owns the continuation bytes after
    // it when together they form one valid sequence.
    for (size_t k = 2; k <= 4 && k <= end; ++k) {
        if (utf8::IsContinuation(b[end - k])) continue;
        // E.g. a text ending C3 A9 finds lead C3, whose sequence is 2 bytes, giving 2. Ending 41
        // A9, the 41 starts a 1-byte sequence, so the stray A9 counts alone.
        return utf8::SequenceLength(b, end - k) == k ? k : 1;
    }
    return 1;
}

bool Encode(std::string& out, uint32_t cp, Encoding enc) {
    // Surrogates and values past U+10FFFF are refused for every encoding before anything is
    // appended.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    switch (enc) {
    case Encoding::UTF8:
        utf8::Append(out, cp);
        return true;
    case Encoding::UTF16:
        if (cp < 0x10000) {
            AppendUnit(out, cp);
        } else {
            // Above U+FFFF, the code point is split into a surrogate pair, reversing DecodeUTF16.
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        return true;
    case Encoding::MacRoman:
    case Encoding::None:
        break;
    }
    // None is written as MacRoman; a code point with no MacRoman byte is refused.
    const int b = macroman::FromUnicode(cp);
    if (b < 0) return false;
    out += static_cast<char>(b);
    return true;
}

void EncodeOrQuestion(std::string& out, uint32_t cp, Encoding enc) {
    // '?' is ASCII, which every encoding here holds, so the fallback always appends.
    if (!Encode(out, cp, enc)) Encode(out, '?', enc);
}

size_t ByteOffsetOfChar(std::string_view bytes, Encoding enc, int64_t index) {
    if (index <= 0) return 0;
    // One-byte tags map the index directly to an offset, clamped to the size.
    if (enc == Encoding::MacRoman || enc == Encoding::None)
        return static_cast<uint64_t>(index) < bytes.size() ? static_cast<size_t>(index) : bytes.size();
    size_t offset = bytes.size();
    int64_t n = 0;
    // Counts characters up to the index-th and takes its start; running out leaves the offset at
    // the size.
    ForEachChar(bytes, enc, [&](const Char&, size_t at) {
        if (n++ == index) {
            offset = at;
            return false;
        }
        return true;
    });
    return offset;
}

} // namespace fw::codec
