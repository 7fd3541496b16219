#pragma once
// The forward reader of the XML library. It reads the library's own text form and plain XML of
// the same kind: elements with attributes in double quotes, text, CDATA sections and comments.
// It reports no syntax errors: it builds what it can and ignores the rest.
//
// It reads the document in place: the records it builds (XmlTree) refer to the document's
// bytes and copy only what had to be decoded. Positions are 0-based byte offsets here
// (TXMLNode's steps count from 1).
#include "xml/XmlTree.h"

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

    // A reader of the tree's document that builds into the tree.
    explicit XmlParser(XmlTree& tree) : s_(tree.Document()), tree_(&tree) {}
    // A reader of tokens only.
    explicit XmlParser(std::string_view text) : s_(text) {}
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // The first top-level element of the text, or null when the text has none (or nests
    // deeper than TXMLNode::kMaxDepth; see TooDeep).
    XmlRecord* TopElement();
    bool TooDeep() const { return tooDeep_; }

    // Token reader: skips white space and comments that do not end the text.
    Token Next(size_t& pos);
    // Markup reader, entered with pos on a "<".
    Token Markup(size_t& pos);
    // Element reader: the element of the opening-tag text with its content from pos. The tag
    // text lies in the document or is kept with the tree.
    XmlRecord* Element(size_t& pos, std::string_view tagText, int64_t depth);
    // Tag splitter: the element of a tag text (kept with the tree or in its document); rest
    // receives the unread part of the tag text.
    static XmlRecord* MakeElement(XmlTree& tree, std::string_view tagText, std::string_view* rest = nullptr);
    // Attribute reader: one name="value" from the front of rest (value not yet decoded).
    static bool NextAttribute(std::string_view& rest, std::string_view& name, std::string_view& value);

  private:
    // A self-closing tag (text ending in "/") or an element with content.
    XmlRecord* ReadTag(size_t& pos, std::string_view tagText, int64_t depth);

    std::string_view s_;
    XmlTree* tree_ = nullptr;
    bool tooDeep_ = false;
};
