#pragma once
// Text in a named character set (as a document declares it) converted to UTF-8, through the
// system's converter.
#include <string>
#include <string_view>

namespace fw::codec {

enum class ConvertResult {
    Converted,
    UnknownCharset, // the name is none the system's converter knows (or is no plain name)
    BadBytes        // the bytes are not text in that character set
};

// The bytes, read as text in the named character set, as UTF-8 into out. A name is taken only
// as XML spells one (a letter, then letters, digits, ".", "_" and "-"), so it cannot ask the
// converter for more than a plain conversion. Bytes that end inside a character (a text cut
// short) are left out of out.
ConvertResult ToUtf8From(std::string_view bytes, std::string_view charset, std::string& out);

} // namespace fw::codec
