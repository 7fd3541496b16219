#include "xml/DeclaredEncoding.h"
#include "framework/core/Utf8.h"

#include "framework/core/CharsetConvert.h"
#include "xml/XmlBytes.h"

namespace xmldoc {

namespace {

bool NamesUtf8(std::string_view encoding) {
    return xmlbytes::EqualsIgnoreCase(encoding, "UTF-8") || xmlbytes::EqualsIgnoreCase(encoding, "UTF8");
}

// The name as the message shows it: its first 64 bytes, read as the document's other bytes are.
std::string Shown(std::string_view encoding) {
    return fw::utf8::AsUtf8(encoding.substr(0, 64));
}

} // namespace

std::string_view DeclaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !xmlbytes::IsXmlWhitespace(text[5])) return {};
    // A declaration holds no ">" before its "?>": one that does is none.
    const size_t end = text.find('>');
    if (end == std::string_view::npos || text[end - 1] != '?') return {};
    const std::string_view declaration = text.substr(5, end - 6);
    for (size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        // The pseudo-attribute's name stands after white space; "=" and a quoted value follow.
        if (!xmlbytes::IsXmlWhitespace(declaration[at - 1])) continue;
        size_t pos = at + 8;
        while (pos < declaration.size() && xmlbytes::IsXmlWhitespace(declaration[pos]))
            ++pos;
        if (pos >= declaration.size() || declaration[pos] != '=') continue;
        ++pos;
        while (pos < declaration.size() && xmlbytes::IsXmlWhitespace(declaration[pos]))
            ++pos;
        if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\'')) continue;
        const size_t close = declaration.find(declaration[pos], pos + 1);
        if (close == std::string_view::npos) return {};
        return declaration.substr(pos + 1, close - pos - 1);
    }
    return {};
}

bool FromDeclaredEncoding(std::string& text, std::string& problem) {
    const std::string_view encoding = DeclaredEncoding(text);
    if (encoding.empty() || NamesUtf8(encoding)) return true;
    std::string converted;
    switch (fw::codec::ToUtf8From(text, encoding, converted)) {
    case fw::codec::ConvertResult::UnknownCharset:
        problem = "The document could not be read: it is in the encoding \"" + Shown(encoding) +
                  "\", which this system cannot convert from.";
        return false;
    case fw::codec::ConvertResult::BadBytes:
        problem = "The document could not be read: its bytes are not text in the encoding \"" +
                  Shown(encoding) + "\" that it declares.";
        return false;
    default:
        break;
    }
    // The declaration must read the same once converted: an encoding that does not keep ASCII
    // as it is (UTF-16, EBCDIC) cannot be the one a declaration read as ASCII names.
    if (DeclaredEncoding(converted) != encoding) {
        problem = "The document could not be read: it declares the encoding \"" + Shown(encoding) +
                  "\", but its declaration is not written in it.";
        return false;
    }
    text = std::move(converted);
    return true;
}

} // namespace xmldoc
