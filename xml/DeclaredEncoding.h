#pragma once
// The encoding a document's XML declaration names, and the document converted from it. A
// document without a declaration, or one that names UTF-8 or starts with UTF-8's byte-order
// mark, is left as it is (its bytes read as UTF-8, else as MacRoman).
#include <string>
#include <string_view>

namespace xmldoc {

// The value of the declaration's encoding="..." (or '...'); empty when the text does not start
// with a declaration that names one.
std::string_view DeclaredEncoding(std::string_view text);

// Converts the text to UTF-8 from the encoding its declaration names. False, the text as it
// was and problem holding the words for the reporter, when the encoding is none the system can
// convert from, or the bytes are not text in it.
bool FromDeclaredEncoding(std::string& text, std::string& problem);

} // namespace xmldoc
