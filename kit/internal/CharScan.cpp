// Character boundaries that agree with fw::Text, for the kit's linear text scans.
#include "kit/internal/CharScan.h"
#include "framework/core/TextCodec.h"

namespace kitinternal {
namespace {

uint8_t At(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}
bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// The framework's decoder, which defines what a character is.
CharAt Decode(std::string_view b, size_t i, fw::Encoding enc) {
    const fw::codec::Char c = fw::codec::Decode(b, i, enc);
    return {c.codePoint, c.length};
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
        return Decode(b, end - k, fw::Encoding::UTF8).length == k ? k : 1;
    }
    return 1;
}

} // namespace

CharAt DecodeSlow(std::string_view bytes, size_t i, fw::Encoding enc) {
    return Decode(bytes, i, enc);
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
