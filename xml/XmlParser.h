#pragma once
// The forward reader of the XML library. It reads the library's own text form and plain XML of
// the same kind: elements with attributes in double or single quotes, text, CDATA sections and
// comments.
// It reports no syntax errors: it builds what it can and leaves the rest out, noting the first
// part left out (LeftOut), with two exceptions that refuse the whole read, the rules of
// xml/ReadBack.h that the writers follow too: an element with content nested deeper than
// TXMLNode::kMaxDepth, and an attribute name that could not be written back as itself. Any tag
// reads, whatever a "name" attribute makes it. A tag is read in one pass, its end by the same
// reader that takes its name and attributes: the name runs to the first white space or ">", and
// each attribute is a name, "=" and a value in quotes that runs to its closing quote, whatever it
// holds; the first ">" outside such values ends the tag. Where the attributes stop reading (no
// name, no quotes, no closing quote) the tag ends at the first ">" after. A comment ends at the
// first "-->". A text that ends inside a tag or a comment ends the read there, without that
// tag's element. A text that ends before an element's closing tag (or inside it) is cut short:
// the elements it ends inside are noted (OpenAtEnd), and a text run it ends in is no value. A
// processing instruction inside an element runs to its first "?>", whatever it holds, and is read
// as an element of its own that holds nothing (named by its target, as "?pi"); one without "?>"
// ends the read there (OpenInstructionAt). A top element read from a processing instruction (a
// text's "<?xml ...?>") holds the rest of the text and is closed by the end without a word. A
// leading UTF-8 byte-order mark is skipped.
//
// It reads the document in place: the records it builds (XmlTree) refer to the document's
// bytes and copy only what had to be decoded. Positions are 0-based byte offsets here
// (TXMLNode's steps count from 1).
#include "xml/XmlTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XmlParser {
  public:
    enum Kind { kNone = 0, kOpenTag = 1, kCloseTag = 2, kCData = 3, kComment = 4, kTextRun = 5, kOther = 6 };
    struct Token {
        int kind = kNone;
        std::string_view text;
        size_t start = 0; // offset of the token's first byte ("<" for markup)
        // A comment or a closing tag that the text ends inside (it has no "-->" or ">").
        bool cut = false;
    };

    // What a read left out of the document: the first part, by kind.
    enum class Loss {
        None,
        Attribute,         // an attribute whose value has no quotes, or no closing quote
        TooManyAttributes, // attributes past TXMLNode::kMaxAttributes (reported as it happens)
        OpenTag,           // the text ends inside a tag
        OpenComment,       // the text ends inside a comment (it has no "-->")
        Comment,           // a comment inside an element (kept only when it ends the text)
        MixedText,         // text beside other text of the same element (only the last piece stays)
        Instruction,       // a processing instruction inside an element (read as an element)
        Markup,            // other "<!" markup inside an element (a declaration, "<!-x>")
        BeforeTop,         // the whole document: what stands before its first element is none
        RepeatedAttribute, // an attribute name given twice in one tag (only the later value stays)
        Cut                // the text ends inside an element (OpenAtEnd names them)
    };
    // The words for a loss or a refusal, for the messages that report them.
    static const char* LossWords(Loss loss);
    enum class Refusal { None, TooDeep, AttributeName };
    static const char* RefusalWords(Refusal refusal);

    // A reader of the tree's document that builds into the tree. With exactNames, attribute
    // names compare byte for byte (the deflated form, whose one-character names "a" and "A" are
    // two names); otherwise letter case is ignored, as a node's SetAttribute does.
    explicit XmlParser(XmlTree& tree, bool exactNames = false)
        : s_(tree.Document()), tree_(&tree), exactNames_(exactNames) {}
    // A reader of tokens only.
    explicit XmlParser(std::string_view text) : s_(text) {}
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // The first top-level element of the text, or null when the text has none or the read
    // was refused (see RefusedAt).
    XmlRecord* TopElement();
    // The offset of the "<" of the markup that refused the read; npos when nothing did.
    size_t RefusedAt() const { return refusedAt_; }
    Refusal RefusedWhy() const { return refusedWhy_; }
    // The first part of the document the read left out, and the offset of its markup or text;
    // Loss::None when the read took the whole document.
    Loss LeftOut() const { return loss_; }
    size_t LeftOutAt() const { return lossAt_; }
    // True when every part left out was a comment inside an element (or none was).
    bool LeftOutOnlyComments() const { return onlyComments_; }
    // The elements the text ends inside, outermost first, as "<A>, <B>, <C>" (long names and
    // long chains shortened); empty when every element read was closed.
    std::string OpenAtEnd() const;
    // The offset just past the top element (its closing tag, or the text's end when it has
    // none): what follows it is not read. npos before TopElement or when it read no element.
    size_t TopEnd() const { return topEnd_; }
    // The offset of the "<" of a processing instruction inside an element that has no "?>": the
    // text ends inside it. npos when there is none.
    size_t OpenInstructionAt() const { return openInstructionAt_; }

    // Token reader: skips white space and comments that do not end the text.
    Token Next(size_t& pos);
    // Markup reader, entered with pos on a "<".
    Token Markup(size_t& pos);
    // Element reader: the element of the opening-tag text with its content from pos. The tag
    // text lies in the document or is kept with the tree.
    XmlRecord* Element(size_t& pos, std::string_view tagText, int64_t depth);
    // Tag splitter: the element of a tag text (kept with the tree or in its document), read by
    // the tag reader, the text's end standing for the tag's ">"; rest receives the unread part
    // of the tag text. Attributes beyond TXMLNode::kMaxAttributes are dropped, with one message
    // for as long as overflowReported (when given) stays set. lostAttribute (when given) is set
    // when an attribute could not be read.
    static XmlRecord* MakeElement(XmlTree& tree, std::string_view tagText, std::string_view* rest = nullptr,
                                  bool* overflowReported = nullptr, bool exactNames = false,
                                  bool* lostAttribute = nullptr);
    // Attribute reader: one name="value" or name='value' from the front of rest (value not yet
    // decoded). White space separates attributes; a value without its quotes ends the reading.
    static bool NextAttribute(std::string_view& rest, std::string_view& name, std::string_view& value);

  private:
    // The element whose tag starts at start (its "<"), at the depth: a self-closing tag (one
    // whose ">" follows a "/") or an element with its content; pos goes past it. Null when the
    // tag refuses the read (RefusedAt says so) or when the text ends inside the tag (noted as
    // left out); pos is then at the end.
    XmlRecord* ReadTag(size_t& pos, size_t start, int64_t depth);
    // The element of the tag at start, at the depth, with pos past its tag; null as ReadTag
    // says. hasContent is set when its content follows (up to its closing tag), instruction when
    // it was read from a processing instruction's text (the end closes it).
    XmlRecord* OpenElement(size_t& pos, size_t start, int64_t depth, bool& hasContent, bool& instruction);
    // The element of a tag whose record was read, or null (the read refused at start) when an
    // attribute name would not be written back as itself.
    XmlRecord* NamedElement(XmlRecord* record, size_t start, size_t& pos);
    // The element of a processing instruction inside an element, whose "<" is at start; pos goes
    // past its "?>". Null, with pos at the end, when it has none or refuses the read.
    XmlRecord* Instruction(size_t& pos, size_t start);
    // An element whose content is being read: its last child so far and where the last CDATA
    // section in it ended.
    struct ContentState {
        XmlRecord* node;
        int64_t depth;
        bool instruction;                         // read from a processing instruction: the end closes it
        XmlRecord* last = nullptr;                // the last child so far
        size_t cdataEnd = std::string_view::npos; // where the last CDATA section ended

        void Append(XmlRecord* child) {
            if (last)
                last->next = child;
            else
                node->SetFirstChild(child);
            last = child;
        }
    };
    // Reads the content of the element from pos up to its closing tag, its children's content
    // with it, one open element after another on open_ (no call per level); false when the read
    // was refused inside it. An element that the text ends inside is noted (OpenAtEnd), and a
    // text the text ends in is not kept as its value: it may be cut short.
    // An element read from a processing instruction (instruction) is closed by the end.
    bool Content(size_t& pos, XmlRecord& node, int64_t depth, bool instruction);
    // The handlers of Content, one per kind of markup.
    void CDataSection(const Token& t, size_t pos, bool runGoesOn, ContentState& state);
    void CommentIn(const Token& t, ContentState& state);
    // A run the text ends in is kept only where the end closes the element (its instruction).
    void TextRunIn(const Token& t, size_t pos, ContentState& state);
    // Adjacent CDATA sections are one value split around a "]]>": a run of them is joined in
    // run_, piece by piece, and kept with the tree as the element's value once the run ends.
    // An element's run has always ended before a child's content begins. Looked at for every
    // token: only a run there is ended out of line.
    void EndRun(ContentState& state) {
        if (!run_.empty()) [[unlikely]]
            KeepRun(state);
    }
    void KeepRun(ContentState& state);
    // Notes that the text ends inside the element.
    void EndsOpen(const XmlRecord& node);
    // Ends the read, refused at the offset for the reason.
    void Refuse(size_t start, size_t& pos, Refusal why);
    // Notes a part left out at the offset (the first one is kept).
    void Lose(Loss loss, size_t at) {
        onlyComments_ = onlyComments_ && loss == Loss::Comment;
        if (loss_ == Loss::None) {
            loss_ = loss;
            lossAt_ = at;
        }
    }
    std::string_view s_;
    XmlTree* tree_ = nullptr;
    size_t refusedAt_ = std::string_view::npos;
    Refusal refusedWhy_ = Refusal::None;
    Loss loss_ = Loss::None;
    size_t lossAt_ = std::string_view::npos;
    bool onlyComments_ = true;
    size_t topEnd_ = std::string_view::npos;
    size_t openInstructionAt_ = std::string_view::npos;
    // The elements the text ends inside, innermost first.
    std::vector<const XmlRecord*> openAtEnd_;
    // The elements whose content is being read, outermost first.
    std::vector<ContentState> open_;
    // The CDATA run being joined, and room for converting bytes.
    std::string run_, scratch_;
    // The attribute overflow message has been shown during this read.
    bool overflowReported_ = false;
    bool exactNames_ = false;
};
