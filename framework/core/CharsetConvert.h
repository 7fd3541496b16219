#pragma once
// Text in a named character set (as a document declares it) converted to UTF-8, through the
// system's converter.
#include <string>
#include <string_view>

namespace fw::codec {

enum class ConvertResult {
    Converted,
    UnknownCharset, // the name is none the system's converter knows (or is no plain name)
    BadBytes,       // the bytes are not text in that character set
    NotAsciiSafe    // the set reads a tab, line break or printable ASCII byte as another character
};

// The bytes, read as text in the named character set, as UTF-8 into out. A name is taken only
// as XML spells one (a letter, then letters, digits, ".", "_" and "-"), so it cannot ask the
// converter for more than a plain conversion. Bytes that end inside a character (a text cut
// short) are left out of out. A set must read the tab, the line breaks and the bytes 0x20 to 0x7E
// as those ASCII characters (markup is ASCII, and "\\" or "~" in a path must stay what it was):
// one that does not (UTF-7, EBCDIC, a national ASCII variant) is NotAsciiSafe.
ConvertResult ToUtf8From(std::string_view bytes, std::string_view charset, std::string& out);

} // namespace fw::codec
