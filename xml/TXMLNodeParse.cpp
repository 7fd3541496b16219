// TXMLNode: the parser steps over the parsed text (1-based positions) and the parse entry points.
#include "framework/core/Utf8.h"
#include "xml/TXMLNode.h"
#include "xml/TXMLNodeParts.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/XmlParser.h"
#include "xml/ZuXML.h"

#include <algorithm>

namespace {

// The text being parsed: the first length bytes of the stored text.
std::string_view ParseText(const std::string& str, int64_t len) {
    // A negative length gives an empty view and a length past the end gives the whole string: with
    // 10 stored bytes, a length of 15 parses all 10.
    return std::string_view(str).substr(0, static_cast<size_t>(std::clamp<int64_t>(len, 0, str.size())));
}

// A 1-based position as a 0-based offset (positions before the text count as its start).
size_t Offset(int64_t position) {
    return position < 1 ? 0 : static_cast<size_t>(position - 1);
}

fw::Text Bytes(std::string_view s) {
    return fw::Text::FromBytes(std::string(s));
}

} // namespace

// Returns the bytes from position up to, but not including, the next '>', and leaves position on
// that '>': for "<a b>" from position 2, text is "a b" and position becomes 5. With no '>' left,
// text is unchanged and position goes one past the end.
void TXMLNode::GetInsideStr(int64_t& position, fw::Text& text) const {
    std::string_view s = ParseText(ParsedText(), ParsedLength());
    const size_t from = Offset(position);
    const size_t gt = from < s.size() ? s.find('>', from) : std::string_view::npos;
    if (gt == std::string_view::npos) {
        position = static_cast<int64_t>(s.size()) + 1;
        return;
    }
    text = Bytes(s.substr(from, gt - from));
    position = static_cast<int64_t>(gt) + 1;
}

// Each call builds a fresh parser over the parsed text, so only position carries state between
// calls.
void TXMLNode::ProcessStr(int64_t& position, fw::Text& token, int64_t& kind) {
    XmlParser parser(ParseText(ParsedText(), ParsedLength()));
    size_t pos = Offset(position);
    XmlParser::Token t = parser.Next(pos);
    token = Bytes(t.text);
    kind = t.kind;
    position = static_cast<int64_t>(pos) + 1;
}

void TXMLNode::GetStrInside(int64_t& position, fw::Text& token, int64_t& kind) {
    std::string_view s = ParseText(ParsedText(), ParsedLength());
    size_t pos = Offset(position);
    // Anything but '<' yields an empty kOther token and moves one byte on, never beyond one past
    // the end: with 10 bytes, position 11 stays 11.
    if (pos >= s.size() || s[pos] != '<') {
        kind = XmlParser::kOther;
        token = fw::Text();
        position = static_cast<int64_t>(std::min(pos + 1, s.size())) + 1;
        return;
    }
    XmlParser parser(s);
    XmlParser::Token t = parser.Markup(pos);
    token = Bytes(t.text);
    kind = t.kind;
    position = static_cast<int64_t>(pos) + 1;
}

ZuXMLPtr TXMLNode::DoTag(int64_t& position, fw::Text& tagText) {
    // The tree reads the first ParsedLength() bytes of the parsed text.
    const std::string_view text = ParseText(ParsedText(), ParsedLength());
    const ParseState* state = OwnParts() ? OwnParts()->parse.get() : nullptr;
    // The stored shared text is reused only when the parsed length covers all of it; a shorter
    // length copies the first ParsedLength() bytes, so the tree cannot see past them.
    const bool whole = state && state->text && text.size() == ParsedText().size();
    auto tree = std::make_shared<XmlTree>(
        whole ? state->text : std::make_shared<const fw::Text>(fw::Text::FromBytes(std::string(text))));
    XmlParser parser(*tree);
    size_t pos = Offset(position);
    const XmlRecord* element = parser.Element(pos, tree->KeepRaw(tagText.Bytes()).View(), 1);
    position = static_cast<int64_t>(pos) + 1;
    return FromRecord(std::move(tree), *element);
}

ZuXMLPtr TXMLNode::CreateNodeAndAttributes(fw::Text& tagText) {
    auto tree = std::make_shared<XmlTree>(std::make_shared<const fw::Text>(tagText));
    std::string_view rest;
    const XmlRecord* element = XmlParser::MakeElement(*tree, tree->Document(), &rest);
    // tagText is replaced by what MakeElement left unread after the element.
    tagText = Bytes(rest);
    return FromRecord(std::move(tree), *element);
}

bool TXMLNode::GetNextAttribute(fw::Text& rest, fw::Text& name, fw::Text& value) {
    const std::string text = rest.Bytes();
    std::string_view unread = text, n, v;
    const bool found = XmlParser::NextAttribute(unread, n, v);
    // When no attribute is found, name and value keep their old contents, but rest is still
    // replaced by what the parser left unread.
    if (found) {
        name = xmlbytes::FromUtf8(fw::utf8::AsUtf8(n));
        value = xmlbytes::FromUtf8(fw::utf8::AsUtf8(xmlbytes::DecodeAttribute(v)));
    }
    rest = Bytes(unread);
    return found;
}

TXMLNode::ParseState& TXMLNode::Parse() {
    Parts& parts = TakeParts();
    // Created on first use in the node's own parts, so the setters can run before any parse.
    if (!parts.parse) parts.parse = std::make_unique<ParseState>();
    return *parts.parse;
}

const std::string& TXMLNode::ParsedText() const {
    // A static empty string lets a node without parse state return a reference that stays valid.
    static const std::string none;
    const Parts* parts = OwnParts();
    return parts && parts->parse && parts->parse->text ? parts->parse->text->Bytes() : none;
}

int64_t TXMLNode::ParsedLength() const {
    const Parts* parts = OwnParts();
    return parts && parts->parse ? parts->parse->length : 0;
}

void TXMLNode::SetParsedText(std::string text, int64_t length) {
    ParseState& state = Parse();
    state.text = std::make_shared<const fw::Text>(fw::Text::FromBytes(std::move(text)));
    state.length = length;
}

void TXMLNode::SetParsedText(fw::Text text) {
    ParseState& state = Parse();
    state.text = std::make_shared<const fw::Text>(std::move(text));
    // The length is reset to 0, so the parsed text reads as empty until a length is set or
    // ParseTopElement sets it to the whole text.
    state.length = 0;
}

void TXMLNode::SetParsedLength(int64_t length) {
    Parse().length = length;
}

ZuXMLPtr TXMLNode::ParseTopElement(ParseState& state, bool exactNames, bool textIsUtf8) {
    // The parse always covers the whole stored text, and the flags below are reset so that no
    // earlier read's problem survives.
    state.length = state.text->LenB();
    auto tree = std::make_shared<XmlTree>(state.text, textIsUtf8);
    XmlParser parser(*tree, exactNames);
    const XmlRecord* top = parser.TopElement();
    const size_t refusedAt = parser.RefusedAt();
    state.refusedAt = refusedAt == std::string_view::npos ? -1 : static_cast<int64_t>(refusedAt);
    state.problem.clear();
    state.problemShown = false;
    state.onlyComments = false;
    state.topEnd =
        top && parser.TopEnd() != std::string_view::npos ? static_cast<int64_t>(parser.TopEnd()) : -1;
    // The problem kept is the first that applies, in this order: too large, refused, cut short,
    // parts left out.
    if (tree->TooLarge()) {
        // The tree keeps a tag's, a name's and a value's length in 32 bits; what the parse said
        // after one did not fit (an empty name) is not the reason.
        state.problem = "The document could not be read: it holds a tag, an attribute name or an attribute "
                        "value of 4 GiB or more.";
    } else if (refusedAt != std::string_view::npos) {
        // Offsets are 0-based while messages count from 1: a refusedAt of 41 is reported as "at
        // byte 42".
        state.problem = std::string("The document could not be read: ") +
                        XmlParser::RefusalWords(parser.RefusedWhy()) + " (at byte " +
                        std::to_string(refusedAt + 1) + ").";
    } else if (const std::string open = parser.OpenAtEnd(); !open.empty()) {
        // A document cut short: said first, whatever else was left out before the cut; where an
        // instruction without "?>" ran to the end, that is the cause.
        const size_t instruction = parser.OpenInstructionAt();
        state.problem = std::string("The document was not read whole: ") +
                        (instruction == std::string_view::npos
                             ? std::string()
                             : "a processing instruction at byte " + std::to_string(instruction + 1) +
                                   " has no closing \"?>\", so ") +
                        "it ends inside " + open +
                        ", with no closing tag for them; a text it ends in is not kept.";
        // The extra note is skipped when the loss is the cut itself or lies at the same byte as
        // the open instruction already named.
        if (parser.LeftOut() != XmlParser::Loss::Cut && parser.LeftOutAt() != instruction)
            state.problem += std::string(" Also left out: ") + XmlParser::LossWords(parser.LeftOut()) +
                             " (the first at byte " + std::to_string(parser.LeftOutAt() + 1) + ").";
    } else if (parser.LeftOut() != XmlParser::Loss::None) {
        state.problem = std::string("The document was not read whole. Left out: ") +
                        XmlParser::LossWords(parser.LeftOut()) + " (the first at byte " +
                        std::to_string(parser.LeftOutAt() + 1) + ").";
        // Only a too-many-attributes loss is marked as shown; ReadDocumentStages reports the
        // problem only while this flag is false.
        state.problemShown = parser.LeftOut() == XmlParser::Loss::TooManyAttributes;
        state.onlyComments = parser.LeftOutOnlyComments();
    }
    // Without a top element nothing is returned, though problem, refusedAt and topEnd are still
    // set.
    return top ? FromRecord(std::move(tree), *top) : nullptr;
}

fw::Text TXMLNode::ReadProblem() const {
    const Parts* parts = OwnParts();
    return parts && parts->parse ? fw::Text::FromBytes(parts->parse->problem) : fw::Text();
}

bool TXMLNode::ReadLeftOutOnlyComments() const {
    const Parts* parts = OwnParts();
    // Holds only while a problem is kept, so a read with no problem never reports that only
    // comments were left out.
    return parts && parts->parse && !parts->parse->problem.empty() && parts->parse->onlyComments;
}

bool TXMLNode::ReadProblemShown() const {
    const Parts* parts = OwnParts();
    return parts && parts->parse && parts->parse->problemShown;
}

int64_t TXMLNode::ReadTopEnd() const {
    const Parts* parts = OwnParts();
    return parts && parts->parse ? parts->parse->topEnd : -1;
}

int64_t TXMLNode::RefusedAt() const {
    const Parts* parts = OwnParts();
    return parts && parts->parse ? parts->parse->refusedAt : -1;
}

bool TXMLNode::ReadNodes(fw::Text text) {
    return ReadNodesOf(std::move(text), false);
}

bool TXMLNode::ReadNodesOf(fw::Text text, bool textIsUtf8) {
    // Empty text sets the length to 0 and clears the problem, but keeps the old stored text and
    // the other fields; nothing is inserted.
    if (text.LenB() == 0) {
        SetParsedLength(0);
        Parse().problem.clear();
        return false;
    }
    ParseState& state = Parse();
    state.text = std::make_shared<const fw::Text>(std::move(text));
    ZuXMLPtr top = ParseTopElement(state, false, textIsUtf8);
    // The parsed top element becomes child 0; false when there was none or the insertion failed.
    return top && InsertChildNode(0, std::move(top));
}

bool TXMLNode::ParseStoredText(bool* namesRefused, bool textIsUtf8) {
    const Parts* parts = OwnParts();
    if (!parts || !parts->parse || !parts->parse->text || parts->parse->text->IsEmpty()) return false;
    // A deflated text's attribute names are table tags, in which letter case counts.
    ZuXMLPtr top = ParseTopElement(*parts->parse, GlobalsZu::gXmlDeflate, textIsUtf8);
    if (!top) return false;
    // When the names cannot be inflated, namesRefused is set if it was given, and the top element
    // is not inserted.
    if (GlobalsZu::gXmlDeflate && !InflateNames(*top)) {
        if (namesRefused) *namesRefused = true;
        return false;
    }
    return InsertChildNode(0, top);
}
