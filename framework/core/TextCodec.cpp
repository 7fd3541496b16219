// Decoding and encoding single characters in UTF-8, UTF-16 (big-endian), MacRoman.
#include "framework/core/TextCodec.h"

namespace fw::codec {
namespace {

uint8_t At(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
Char DecodeUTF8(std::string_view b, size_t i) {
    const uint8_t lead = At(b, i);
    if (lead < 0x80) return {lead, 1, true};
    size_t need = 0;
    uint32_t cp = 0, min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, cp = lead & 0x07, min = 0x10000;
    }
    const Char stray{macroman::ToUnicode(lead), 1, false};
    if (need == 0 || b.size() - i <= need) // the sequence needs need + 1 bytes
        return stray;
    for (size_t k = 1; k <= need; ++k) {
        uint8_t c = At(b, i + k);
        if (!IsContinuation(c)) return stray;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return stray;
    return {cp, need + 1, true};
}

Char DecodeUTF16(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return {kReplacement, 1, false};
    const uint32_t unit = (uint32_t(At(b, i)) << 8) | At(b, i + 1);
    if (unit < 0xD800 || unit > 0xDFFF) return {unit, 2, true};
    if (unit <= 0xDBFF && i + 3 < b.size()) {
        const uint32_t low = (uint32_t(At(b, i + 2)) << 8) | At(b, i + 3);
        if (low >= 0xDC00 && low <= 0xDFFF)
            return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4, true};
    }
    return {kReplacement, 2, false};
}

void AppendUTF8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUnit(std::string& out, uint32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

} // namespace

Char Decode(std::string_view bytes, size_t i, Encoding enc) {
    switch (enc) {
    case Encoding::UTF8:
        return DecodeUTF8(bytes, i);
    case Encoding::UTF16:
        return DecodeUTF16(bytes, i);
    case Encoding::MacRoman:
    case Encoding::None:
        break;
    }
    return {macroman::ToUnicode(At(bytes, i)), 1, true};
}

bool Encode(std::string& out, uint32_t cp, Encoding enc) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    switch (enc) {
    case Encoding::UTF8:
        AppendUTF8(out, cp);
        return true;
    case Encoding::UTF16:
        if (cp < 0x10000) {
            AppendUnit(out, cp);
        } else {
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        return true;
    case Encoding::MacRoman:
    case Encoding::None:
        break;
    }
    const int b = macroman::FromUnicode(cp);
    if (b < 0) return false;
    out += static_cast<char>(b);
    return true;
}

void EncodeOrQuestion(std::string& out, uint32_t cp, Encoding enc) {
    if (!Encode(out, cp, enc)) Encode(out, '?', enc);
}

size_t ByteOffsetOfChar(std::string_view bytes, Encoding enc, int64_t index) {
    if (index <= 0) return 0;
    if (enc == Encoding::MacRoman || enc == Encoding::None)
        return static_cast<uint64_t>(index) < bytes.size() ? static_cast<size_t>(index) : bytes.size();
    size_t offset = bytes.size();
    int64_t n = 0;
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
