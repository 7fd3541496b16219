// Character boundaries that agree with fw::Text, for the kit's linear text scans.
#include "CharScan.h"

namespace kitinternal {
namespace {

uint8_t At(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}
bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

CharAt DecodeUTF8(std::string_view b, size_t i) {
    const uint8_t lead = At(b, i);
    size_t need = 0;
    uint32_t cp = 0, min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, cp = lead & 0x07, min = 0x10000;
    }
    const CharAt stray{fw::macroman::ToUnicode(lead), 1};
    if (need == 0 || b.size() - i <= need) return stray;
    for (size_t k = 1; k <= need; ++k) {
        const uint8_t c = At(b, i + k);
        if (!IsContinuation(c)) return stray;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return stray;
    return {cp, need + 1};
}

CharAt DecodeUTF16(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return {0xFFFD, 1};
    const uint32_t unit = (uint32_t(At(b, i)) << 8) | At(b, i + 1);
    if (unit < 0xD800 || unit > 0xDFFF) return {unit, 2};
    if (unit <= 0xDBFF && i + 3 < b.size()) {
        const uint32_t low = (uint32_t(At(b, i + 2)) << 8) | At(b, i + 3);
        if (low >= 0xDC00 && low <= 0xDFFF) return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4};
    }
    return {0xFFFD, 2};
}

// Length of the last character of bytes (not empty), as forward reading would find it.
size_t LastCharLength(std::string_view b, fw::Encoding enc) {
    const size_t end = b.size();
    if (enc == fw::Encoding::UTF16) {
        if (end % 2 == 1) return 1;
        if (end >= 4) {
            const uint32_t high = (uint32_t(At(b, end - 4)) << 8) | At(b, end - 3);
            const uint32_t low = (uint32_t(At(b, end - 2)) << 8) | At(b, end - 1);
            if (high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) return 4;
        }
        return 2;
    }
    if (enc != fw::Encoding::UTF8 || !IsContinuation(At(b, end - 1))) return 1;
    // A lead byte is always where a character starts; it owns the continuation bytes after
    // it when together they form one valid sequence.
    for (size_t k = 2; k <= 4 && k <= end; ++k) {
        const uint8_t c = At(b, end - k);
        if (IsContinuation(c)) continue;
        return DecodeUTF8(b, end - k).length == k ? k : 1;
    }
    return 1;
}

} // namespace

CharAt DecodeSlow(std::string_view bytes, size_t i, fw::Encoding enc) {
    switch (enc) {
    case fw::Encoding::UTF8:
        return DecodeUTF8(bytes, i);
    case fw::Encoding::UTF16:
        return DecodeUTF16(bytes, i);
    case fw::Encoding::MacRoman:
    case fw::Encoding::None:
        break;
    }
    return {fw::macroman::ToUnicode(At(bytes, i)), 1};
}

size_t StartOfLastChars(std::string_view bytes, int64_t count, fw::Encoding enc) {
    if (IsSingleByte(enc))
        return count >= static_cast<int64_t>(bytes.size()) ? 0 : bytes.size() - static_cast<size_t>(count);
    size_t end = bytes.size();
    for (int64_t n = 0; n < count && end > 0; ++n)
        end -= LastCharLength(bytes.substr(0, end), enc);
    return end;
}

size_t OffsetAfterChars(std::string_view bytes, size_t from, int64_t count, fw::Encoding enc) {
    if (IsSingleByte(enc))
        return count >= static_cast<int64_t>(bytes.size() - from) ? bytes.size()
                                                                  : from + static_cast<size_t>(count);
    size_t at = from;
    for (int64_t n = 0; n < count && at < bytes.size(); ++n)
        at += DecodeAt(bytes, at, enc).length;
    return at;
}

int64_t CountChars(std::string_view bytes, fw::Encoding enc) {
    if (IsSingleByte(enc)) return static_cast<int64_t>(bytes.size());
    int64_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++n)
        i += DecodeAt(bytes, i, enc).length;
    return n;
}

} // namespace kitinternal
