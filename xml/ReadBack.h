#pragma once
// What the reader reads back as it was written: how deep elements nest, and which names and
// comments keep their meaning. The reader refuses a text that breaks one of these rules, and the
// writers refuse a tree that does, so whatever is written reads back as the same tree and
// whatever is read can be written again.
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

// A tag reads back as itself unless it is empty, holds a blank (the tag ends there) or a ">"
// (the markup ends there), begins with "!" or "/" (other markup, a closing tag) or ends with
// "/" (an empty tag).
inline bool TagReads(std::string_view tag) {
    if (tag.empty() || tag.front() == '!' || tag.front() == '/' || tag.back() == '/') return false;
    for (const char c : tag)
        if (c == ' ' || c == '>') return false;
    return true;
}

// An attribute name reads back as itself unless it is empty, begins with white space (skipped),
// holds "=" (the name ends there), '"' (the value starts there) or ">" (the markup ends there),
// or is "Name" in any letter case (the tag).
inline bool AttributeNameReads(std::string_view name) {
    if (name.empty() || xmlbytes::IsXmlWhitespace(name.front())) return false;
    for (const char c : name)
        if (c == '=' || c == '"' || c == '>') return false;
    return !xmlbytes::EqualsIgnoreCase(name, "Name");
}

// A comment reads back as itself unless it holds a ">" (the comment ends at the first one).
inline bool CommentReads(std::string_view text) {
    return text.find('>') == std::string_view::npos;
}

} // namespace xmlreadback
