#include "kit/internal/MacRomanForm.h"

#include "framework/core/Utf8.h"
#include "kit/internal/CharScan.h"

#include <cstring>

namespace kitinternal {
namespace {

// UTF-8 to MacRoman: runs of ASCII are copied as they are; every other character is looked
// up, "?" when MacRoman lacks it (a stray byte reads as its MacRoman character, so it stays).
std::string FromUTF8(const std::string& b) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i < b.size()) {
        const size_t run = i + fw::utf8::AsciiPrefix(std::string_view(b).substr(i));
        out.append(b, i, run - i);
        if (run == b.size()) break;
        const fw::codec::Char c = fw::codec::Decode(b, run, fw::Encoding::UTF8);
        const int mac = fw::macroman::FromUnicode(c.codePoint);
        out += mac < 0 ? '?' : static_cast<char>(mac);
        i = run + c.length;
    }
    return out;
}

} // namespace

std::string MacRomanBytes(const fw::Text& text) {
    switch (text.GetEncoding()) {
    case fw::Encoding::MacRoman:
    case fw::Encoding::None:
        return text.Bytes();
    case fw::Encoding::UTF8:
        return FromUTF8(text.Bytes());
    case fw::Encoding::UTF16:
        break;
    }
    return text.ConvertEncoding(fw::Encoding::MacRoman).Bytes();
}

} // namespace kitinternal
