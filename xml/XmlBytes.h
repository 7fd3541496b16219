#pragma once
// Byte-level helpers shared by the XML library (UTF-8 itself is read by fw::utf8): ASCII case-insensitive
// matching, attribute escaping and CDATA wrapping.
#include "framework/core/Text.h"
#include <string>
#include <string_view>

namespace xmlbytes {

constexpr size_t npos = std::string_view::npos;

// A text's characters as UTF-8 bytes (untagged bytes follow the rule of fw::utf8::AsUtf8).
std::string ToUtf8(const fw::Text& text);
// The bytes a text stands for in a document: MacRoman and UTF-16 texts converted to UTF-8,
// UTF-8 and untagged texts byte for byte.
std::string ContentBytes(const fw::Text& text);
// UTF-8 bytes as a text.
inline fw::Text FromUtf8(std::string bytes) {
    return fw::Text(std::move(bytes), fw::Encoding::UTF8);
}
// UTF-8 bytes copied once into a text (a text made from a view is UTF-8).
inline fw::Text CopyUtf8(std::string_view bytes) {
    return fw::Text(bytes);
}

// The length of the UTF-8 byte-order mark at the start of the text: 3, or 0 when there is none.
inline size_t ByteOrderMarkSize(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

constexpr bool IsXmlWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Letter case ignored: ASCII letters directly, other characters by the suite's folding rule.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
// First position of an ASCII needle at or after from, letter case ignored; npos when absent.
size_t FindIgnoreCase(std::string_view hay, std::string_view needle, size_t from = 0);
// 1-based position like the kit's Pos (0 when absent).
inline int64_t Pos(std::string_view needle, std::string_view hay) {
    size_t p = FindIgnoreCase(hay, needle);
    return p == npos ? 0 : static_cast<int64_t>(p) + 1;
}

// Attribute values: "&", "<", ">" and '"' as entity references, and back (only those four).
std::string EscapeAttribute(std::string_view value);
std::string DecodeAttribute(std::string_view value);
bool NeedsAttributeEscape(std::string_view value);

// Element text as CDATA: "<![CDATA[" ... "]]>", a "]]>" inside split across two sections.
std::string WrapCdata(std::string_view value);
// Appends the CDATA sections of a value (without the split sections' surrounding markup).
void AppendCdata(std::string& out, std::string_view value);
// Hands the pieces of the value's CDATA sections to put, in order.
template <class Put> void ForEachCdataPiece(std::string_view value, Put&& put) {
    put(std::string_view("<![CDATA["));
    size_t start = 0;
    for (size_t hit = value.find("]]>"); hit != npos; hit = value.find("]]>", hit + 1)) {
        // "]]" closes this section; ">" opens the next one.
        put(value.substr(start, hit + 2 - start));
        put(std::string_view("]]><![CDATA["));
        start = hit + 2;
    }
    put(value.substr(start));
    put(std::string_view("]]>"));
}
// True when the value is one or more adjacent CDATA sections and nothing else.
bool IsCdataWrapped(std::string_view value);
// True when the text holds "<" or "&".
bool HasSpecialCharacters(std::string_view value);
// True when an element value must be written as CDATA: it holds "<", "&" or "]]>".
bool BreaksMarkup(std::string_view value);
// Offset of the first byte at or after from that is one of the (at most four) bytes of set;
// npos when there is none.
size_t FindAnyByte(std::string_view s, size_t from, std::string_view set);
// FindAnyByte for the bytes an attribute value escapes: "&", "<", ">" and '"'.
size_t FindEscapedByte(std::string_view s, size_t from);
// The first XML white space byte (IsXmlWhitespace) at or after from; npos when there is none.
size_t FindXmlWhitespace(std::string_view s, size_t from);

} // namespace xmlbytes
