#pragma once
// The forward reader behind TXMLNode's parser steps. It reads the library's own text form and
// plain XML of the same kind: elements with attributes in double quotes, text, CDATA sections
// and comments. It reports no syntax errors: it builds what it can and ignores the rest.
// Positions are 0-based byte offsets here (TXMLNode's steps count from 1).
#include "xml/NodeArena.h"
#include "xml/TXMLNodeList.h"

#include <cstdint>
#include <string_view>

class XmlParser {
  public:
    enum Kind { kNone = 0, kOpenTag = 1, kCloseTag = 2, kCData = 3, kComment = 4, kTextRun = 5, kOther = 6 };
    struct Token {
        int kind = kNone;
        std::string_view text;
        size_t start = 0; // offset of the token's first byte ("<" for markup)
    };

    explicit XmlParser(std::string_view text) : s_(text) {}
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // The first top-level element of the text, or null when the text has none (or nests
    // deeper than TXMLNode::kMaxDepth; see TooDeep).
    ZuXMLPtr TopElement();
    bool TooDeep() const { return tooDeep_; }

    // Token reader: skips white space and comments that do not end the text.
    Token Next(size_t& pos);
    // Markup reader, entered with pos on a "<".
    Token Markup(size_t& pos);
    // Element reader: the element of the opening-tag text with its content from pos.
    ZuXMLPtr Element(size_t& pos, std::string_view tagText, int64_t depth);
    // Tag splitter; rest receives the unread part of the tag text. The element comes from the
    // arena when one is given.
    static ZuXMLPtr MakeElement(std::string_view tagText, std::string_view* rest = nullptr,
                                NodeArena* arena = nullptr);
    // Attribute reader: one name="value" from the front of rest (value not yet decoded).
    static bool NextAttribute(std::string_view& rest, std::string_view& name, std::string_view& value);

  private:
    // A new empty node of the kind.
    static ZuXMLPtr NewNode(int64_t kind, NodeArena* arena);
    // A self-closing tag (text ending in "/") or an element with content.
    ZuXMLPtr ReadTag(size_t& pos, std::string_view tagText, int64_t depth);
    std::string_view s_;
    bool tooDeep_ = false;
    // The nodes of one parse are many and small: they and their parts share large blocks of
    // memory (the arena is in scope on the thread while the parser lives).
    NodeArena arena_;
    NodeArena::Scope scope_{arena_};
};
