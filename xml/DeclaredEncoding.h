#pragma once
// The encoding a document's XML declaration names, and the document converted from it. A
// document without a declaration, or one that names UTF-8, is left as it is (its bytes read as
// UTF-8, else as MacRoman).
#include <string>
#include <string_view>

namespace xmldoc {

// What the XML declaration (found as the reader's prolog rule finds it) says of the encoding.
struct EncodingDeclared {
    std::string_view name;   // the value of encoding="..." (or '...'), the name's case as given
    bool unreadable = false; // it holds "encoding", but no whole encoding="..." to take
};
EncodingDeclared DeclaredEncoding(const std::string& text);

enum class Decoded {
    AsItIs,    // read the text as it is; a problem given is to be said all the same
    Utf8,      // read the text as it is: it declares UTF-8 and its bytes were found to be UTF-8
    Converted, // read the converted text instead
    Refused    // read nothing: the problem says why
};

// The text from the encoding its declaration names, into converted. Refused, with the words for
// the reporter in problem, when the encoding is none the system can convert from, the bytes are
// not text in it, the text starts with UTF-8's byte-order mark but declares another encoding, or
// the declaration's encoding cannot be read. A text that declares UTF-8 but is not UTF-8 is read
// as it is (as MacRoman), and problem says so; one whose bytes are UTF-8 gives Utf8. Shift_JIS
// and its other names are read as CP932, which keeps "\" and "~" as they are. ascii tells that the
// text was already found to be all ASCII, so it is not looked through again.
Decoded FromDeclaredEncoding(const std::string& text, std::string& converted, std::string& problem,
                             bool ascii = false);

} // namespace xmldoc
