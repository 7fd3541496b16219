#pragma once
// What the reader reads back as it was written: how deep elements nest, and which attribute
// names and comments keep their meaning. The reader refuses a text that breaks one of these
// rules, and the writers refuse a tree that does, so whatever is written reads back as the same
// tree and whatever is read can be written again. Tags are refused only past the longest span
// the reader keeps: one that cannot stand as an element name is written in its element's "name"
// attribute.
#include "xml/XmlBytes.h"

#include <cstdint>
#include <string_view>

namespace xmlreadback {

// The deepest level (the top element at level 1) at which an element may hold content.
constexpr int64_t kMaxDepth = 1000;

// An element at the level reads when it has no content (it is one empty tag, "<a/>", which is
// read at any level its parent reaches) or when the level is at most kMaxDepth. Content is
// children, a value or character data: whatever makes the element an opening and a closing tag.
constexpr bool NestingReads(int64_t level, bool withContent) {
    return !withContent || level <= kMaxDepth;
}

// The longest tag, attribute name or attribute value the reader keeps, as the document holds it
// (escapes included): 4 GiB - 1 bytes.
constexpr uint64_t kMaxSpan = UINT32_MAX;

constexpr bool SpanReads(uint64_t size) {
    return size <= kMaxSpan;
}

// An attribute value (or a tag written in its element's "name" attribute) reads back when its
// written form, each escaped byte as its reference, is at most kMaxSpan bytes.
inline bool AttributeValueReads(std::string_view value) {
    constexpr uint64_t kLongestReference = 6; // "&quot;"
    if (value.size() <= kMaxSpan / kLongestReference) return true;
    uint64_t written = value.size();
    for (size_t hit = xmlbytes::FindEscapedByte(value, 0); hit != std::string_view::npos;
         hit = xmlbytes::FindEscapedByte(value, hit + 1))
        written += value[hit] == '&' ? 4 : value[hit] == '"' ? 5 : 3; // "&amp;", "&quot;", "&lt;" or "&gt;"
    return SpanReads(written);
}

// True when the text is the ASCII word, letter case ignored as xmlbytes::EqualsIgnoreCase
// ignores it; ascii tells that the text is all 7-bit, which the callers learn in their own pass
// (then only a text of the word's length can be it).
inline bool IsNamed(std::string_view text, bool ascii, std::string_view word) {
    if (!ascii) return xmlbytes::EqualsIgnoreCase(text, word);
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (xmlbytes::LowerAscii(text[i]) != xmlbytes::LowerAscii(word[i])) return false;
    return true;
}

// The element name a tag that cannot stand as one is written under, with the tag in its
// "name" attribute (the reader takes a "name" attribute as the tag, whatever it holds).
constexpr std::string_view kNamedElement = "Element";

// A tag is written as the element's own name when it reads back as itself there: it is not
// empty, holds no white space (the tag ends there) and no ">" (the markup ends there), does not begin
// with "!", "?" or "/" (other markup, a declaration the file readers skip, a closing tag), does
// not end with "/" (an empty tag) and is not "REPEAT" (a line the file readers expand). Any
// other tag is written in the named form (kNamedElement).
inline bool TagIsElementName(std::string_view tag) {
    if (tag.empty() || tag.front() == '!' || tag.front() == '?' || tag.front() == '/' || tag.back() == '/')
        return false;
    bool ascii = true;
    for (const char c : tag) {
        if (xmlbytes::IsXmlWhitespace(c) || c == '>') return false;
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return !IsNamed(tag, ascii, "REPEAT");
}

// An attribute name reads back as itself unless it is empty, begins or ends with white space
// (skipped before the name and before "="), holds "=" (the name ends there), '"' (the value
// starts there) or ">" (the markup ends there), or is "Name" in any letter case (the tag).
inline bool AttributeNameReads(std::string_view name) {
    if (name.empty() || xmlbytes::IsXmlWhitespace(name.front()) || xmlbytes::IsXmlWhitespace(name.back()))
        return false;
    bool ascii = true;
    for (const char c : name) {
        if (c == '=' || c == '"' || c == '>') return false;
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return !IsNamed(name, ascii, "Name");
}

// A comment is written as itself unless it holds "--" (a "-->" there would end it, and no XML
// comment holds the pair) or ends with "-" (its end would read "--->"). A ">" is no end.
inline bool CommentReads(std::string_view text) {
    return text.find("--") == std::string_view::npos && (text.empty() || text.back() != '-');
}

// The opening of a line that the file readers expand as a run of equal lines.
constexpr std::string_view kRepeatOpening = "<REPEAT Count=";

// True when a line of the text after one of its CRs begins with kRepeatOpening (letter case
// ignored): the file readers would expand it.
inline bool HoldsRepeatLine(std::string_view text) {
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
        if (xmlbytes::StartsWithIgnoreCase(text.substr(cr + 1), kRepeatOpening)) return true;
    return false;
}

} // namespace xmlreadback
