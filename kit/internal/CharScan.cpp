// Character boundaries that agree with fw::Text, for the kit's linear text scans.
#include "kit/internal/CharScan.h"

namespace kitinternal {

size_t StartOfLastChars(std::string_view bytes, int64_t count, fw::Encoding enc) {
    // Single-byte encodings count one byte per character, so this is plain arithmetic: 10 bytes
    // with count 3 give offset 7, and count 12 gives 0.
    if (IsSingleByte(enc))
        return count >= static_cast<int64_t>(bytes.size()) ? 0 : bytes.size() - static_cast<size_t>(count);
    size_t end = bytes.size();
    // Other encodings step back one character length at a time and stop at the start when fewer
    // characters exist.
    for (int64_t n = 0; n < count && end > 0; ++n)
        end -= fw::codec::LastCharLength(bytes.substr(0, end), enc);
    return end;
}

size_t OffsetAfterChars(std::string_view bytes, size_t from, int64_t count, fw::Encoding enc) {
    if (IsSingleByte(enc))
        return count >= static_cast<int64_t>(bytes.size() - from) ? bytes.size()
                                                                  : from + static_cast<size_t>(count);
    size_t at = from;
    // Each step advances by the length Decode reports at `at` and stops at the end of bytes.
    for (int64_t n = 0; n < count && at < bytes.size(); ++n)
        at += fw::codec::Decode(bytes, at, enc).length;
    return at;
}

int64_t CountChars(std::string_view bytes, fw::Encoding enc) {
    if (IsSingleByte(enc)) return static_cast<int64_t>(bytes.size());
    int64_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++n)
        i += fw::codec::Decode(bytes, i, enc).length;
    return n;
}

} // namespace kitinternal
