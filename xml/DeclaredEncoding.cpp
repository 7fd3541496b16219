#include "xml/DeclaredEncoding.h"

#include "framework/core/CharsetConvert.h"
#include "framework/core/Utf8.h"
#include "xml/DocumentFile.h"
#include "xml/XmlBytes.h"

namespace xmldoc {

namespace {

bool NamesUtf8(std::string_view encoding) {
    return xmlbytes::EqualsIgnoreCase(encoding, "UTF-8") || xmlbytes::EqualsIgnoreCase(encoding, "UTF8");
}

// The system converter's Shift_JIS reads 0x5C as "¥" and 0x7E as "‾": a path would change. CP932
// is Shift_JIS with ASCII kept.
std::string ConverterName(std::string_view encoding) {
    for (const std::string_view name : {"Shift_JIS", "Shift-JIS", "SJIS", "MS_Kanji", "csShiftJIS"})
        if (xmlbytes::EqualsIgnoreCase(encoding, name)) return "CP932";
    return std::string(encoding);
}

// The name as the message shows it: its first 64 bytes, read as the document's other bytes are.
std::string Shown(std::string_view encoding) {
    return "\"" + fw::utf8::AsUtf8(encoding.substr(0, 64)) + "\"";
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

size_t SkipWhite(std::string_view text, size_t pos) {
    while (pos < text.size() && xmlbytes::IsXmlWhitespace(text[pos]))
        ++pos;
    return pos;
}

bool MentionsEncoding(std::string_view text) {
    for (size_t at = 0; at + 8 <= text.size(); ++at)
        if (xmlbytes::EqualsIgnoreCase(text.substr(at, 8), "encoding")) return true;
    return false;
}

// The pseudo-attributes of the declaration's inside, read as the reader reads attributes (names
// in any letter case, white space around "=" and none needed between them), up to encoding.
EncodingDeclared ReadPseudoAttributes(std::string_view inside) {
    size_t pos = SkipWhite(inside, 0);
    size_t nameStart = pos;
    while (pos < inside.size()) {
        while (pos < inside.size() && IsNameByte(inside[pos]))
            ++pos;
        const std::string_view name = inside.substr(nameStart, pos - nameStart);
        pos = SkipWhite(inside, pos);
        if (name.empty() || pos >= inside.size() || inside[pos] != '=') break;
        pos = SkipWhite(inside, pos + 1);
        if (pos >= inside.size() || (inside[pos] != '"' && inside[pos] != '\'')) break;
        const size_t close = inside.find(inside[pos], pos + 1);
        if (close == std::string_view::npos) break;
        if (xmlbytes::EqualsIgnoreCase(name, "encoding")) return {inside.substr(pos + 1, close - pos - 1)};
        nameStart = pos = SkipWhite(inside, close + 1);
    }
    // What is left is no pseudo-attribute: an encoding named there cannot be taken.
    return {{}, MentionsEncoding(inside.substr(std::min(nameStart, inside.size())))};
}

std::string Refusal(const std::string& why) {
    return "The document could not be read: " + why;
}

Decoded Convert(const std::string& text, std::string_view encoding, std::string& converted,
                std::string& problem) {
    switch (fw::codec::ToUtf8From(text, ConverterName(encoding), converted)) {
    case fw::codec::ConvertResult::UnknownCharset:
        problem =
            Refusal("it is in the encoding " + Shown(encoding) + ", which this system cannot convert from.");
        return Decoded::Refused;
    case fw::codec::ConvertResult::BadBytes:
        problem = Refusal("its bytes are not text in the encoding " + Shown(encoding) + " that it declares.");
        return Decoded::Refused;
    case fw::codec::ConvertResult::NotAsciiSafe:
        problem = Refusal("it is in the encoding " + Shown(encoding) +
                          ", which reads some plain ASCII characters (such as \"\\\" or \"~\") as others.");
        return Decoded::Refused;
    default:
        return Decoded::Converted;
    }
}

} // namespace

EncodingDeclared DeclaredEncoding(const std::string& text) {
    const std::string_view declaration = XmlDeclaration(text);
    if (declaration.empty()) return {};
    return ReadPseudoAttributes(declaration.substr(5, declaration.size() - 7));
}

Decoded FromDeclaredEncoding(const std::string& text, std::string& converted, std::string& problem,
                             bool ascii) {
    const EncodingDeclared declared = DeclaredEncoding(text);
    if (declared.unreadable) {
        problem = Refusal("its XML declaration names an encoding that cannot be read (a quote or \"=\" "
                          "is missing).");
        return Decoded::Refused;
    }
    const std::string_view encoding = declared.name;
    const bool marked = xmlbytes::ByteOrderMarkSize(text) > 0;
    if (encoding.empty()) return Decoded::AsItIs;
    if (NamesUtf8(encoding)) {
        if (ascii || fw::utf8::IsValid(std::string_view(text).substr(0, fw::utf8::WholeCharactersEnd(text))))
            return Decoded::Utf8;
        problem = "The document declares the encoding " + Shown(encoding) +
                  ", but its bytes are not UTF-8: they were read as MacRoman.";
        return Decoded::AsItIs;
    }
    if (marked) {
        problem = Refusal("it starts with UTF-8's byte-order mark, but declares the encoding " +
                          Shown(encoding) + ".");
        return Decoded::Refused;
    }
    if (Convert(text, encoding, converted, problem) == Decoded::Refused) return Decoded::Refused;
    // No character U+0000 stands in a document: a converted one would end a name or value early.
    if (converted.find('\0') != std::string::npos) {
        problem = Refusal("in the encoding " + Shown(encoding) +
                          " that it declares, it holds the character "
                          "U+0000, which no document may hold.");
        return Decoded::Refused;
    }
    // The declaration must read the same once converted: an encoding that does not keep ASCII
    // as it is cannot be the one a declaration read as ASCII names.
    if (DeclaredEncoding(converted).name != encoding) {
        problem = Refusal("it declares the encoding " + Shown(encoding) +
                          ", but its declaration is not written in it.");
        return Decoded::Refused;
    }
    return Decoded::Converted;
}

} // namespace xmldoc
