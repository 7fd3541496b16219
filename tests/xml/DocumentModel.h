#pragma once
// Documents read from text, for the round-trip model (tests/xml/RoundTripModel.h): a generated
// tree laid out as other programs lay out their files (attributes separated by any white space,
// values in double or single quotes, white space on both sides of "=", tabs and line breaks between
// elements, comments, a byte-order mark), and the tree the reader must give for it, stated
// plainly. The model test then writes what was read with every writer in every mode.
#include "framework/core/Utf8.h"
#include "tests/xml/RoundTripModel.h"
#include "xml/RecordingXmlReporter.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xmlroundtrip {

// --- A document as it is laid out --------------------------------------------------------------

struct DocAttribute {
    std::string name, value;
    std::string before;   // white space before the name
    std::string beforeEq; // white space between the name and "="
    std::string afterEq;  // white space after "="
    char quote = '"';     // '"' or '\'' (a value holding "'" stands in '"')
};

struct DocElement {
    enum Content { Empty, SelfClosed, Text, CData, Children };
    std::string name;
    std::vector<DocAttribute> attributes;
    std::string beforeClose; // white space before ">" or "/>"
    Content content = Empty;
    std::string text; // the text, or the character data
    std::vector<DocElement> children;
    // Before each child and after the last: white space, a comment, other "<!" markup, or a
    // processing instruction with text after it or none.
    std::vector<std::string> gaps;
};

struct Document {
    std::string prolog; // before the top element: a byte-order mark, white space, comments
    DocElement top;
    // A comment that ends the text in place of the top element's closing tag, as in a file cut
    // short after it (top elements with children only); or, with tailInstruction, a processing
    // instruction that the text ends inside (it has no "?>").
    bool hasTail = false;
    bool tailInstruction = false;
    std::string tail;
    // The text is also read cut short: 0 for no cut; else where the cut falls (1 anywhere, 2
    // right after a ">", 3 right after a "<", 4 right after a "</") and, of the points of that
    // kind, which one (in thousandths of their number).
    int cutKind = 0;
    uint64_t cutPermille = 0;
    // The encoding the document is also written in, with its declaration: "" for none.
    std::string encoding;
    // What stands before that declaration: spaces and tabs (a line break there would set how the
    // document's line breaks are read), or UTF-8's byte-order mark, which only a UTF-8
    // declaration agrees with.
    std::string beforeDeclaration;
    // Under a UTF-8 declaration the text is written as Latin-1 bytes instead: mislabelled.
    bool latin1UnderUtf8 = false;
};

// Where each element stands in the text: the offsets of its "<", just past its opening tag's
// ">", of its closing tag's "<" (where its text or character data ends) and just past its
// closing tag's ">" (npos when the text has none). Elements in document order.
struct Placed {
    size_t start = 0, openEnd = 0, contentEnd = 0, closeEnd = 0;
};

// A value between its quotes: "&" and "<" as entity references, and the quote itself when it is
// a double quote; ">" stands as it is, as other programs write it.
inline std::string Quoted(const DocAttribute& a) {
    std::string out(1, a.quote);
    for (const char c : a.value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"' && a.quote == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out + a.quote;
}

inline void Render(const DocElement& e, std::string& out, std::vector<Placed>* places = nullptr) {
    const size_t index = places ? places->size() : 0;
    if (places) places->push_back({out.size()});
    out += '<' + e.name;
    for (const DocAttribute& a : e.attributes)
        out += a.before + a.name + a.beforeEq + '=' + a.afterEq + Quoted(a);
    out += e.beforeClose;
    if (e.content == DocElement::SelfClosed) {
        out += "/>";
        if (places)
            (*places)[index].openEnd = (*places)[index].contentEnd = (*places)[index].closeEnd = out.size();
        return;
    }
    out += '>';
    if (places) (*places)[index].openEnd = out.size();
    if (e.content == DocElement::Text) out += e.text;
    if (e.content == DocElement::CData) out += "<![CDATA[" + e.text + "]]>";
    if (e.content == DocElement::Children) {
        for (size_t i = 0; i < e.children.size(); ++i) {
            out += e.gaps[i];
            Render(e.children[i], out, places);
        }
        out += e.gaps.back();
    }
    if (places) (*places)[index].contentEnd = out.size();
    out += "</" + e.name + '>';
    if (places) (*places)[index].closeEnd = out.size();
}

inline std::string Render(const Document& doc, std::vector<Placed>* places = nullptr) {
    std::string out = doc.prolog;
    Render(doc.top, out, places);
    if (doc.hasTail) out.resize(out.size() - doc.top.name.size() - 3); // the closing tag
    if (doc.hasTail) out += doc.tailInstruction ? "<?pi " + doc.tail : "<!--" + doc.tail + "-->";
    if (doc.hasTail && places) places->front().closeEnd = std::string::npos;
    return out;
}

// --- What the reader gives ---------------------------------------------------------------------

inline std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The element as read: its name is the tag until an attribute "name" (any letter case) gives
// another; attribute names compare ignoring letter case (a later one changes the value in its
// place, the first spelling stays), and at most 25 stand beside the tag; a text of white space
// only is no value; character data is kept as it is and makes the element of kind 4; comments
// are dropped. A processing instruction between children runs to its "?>" and reads as an
// element of its own named "?pi" that holds nothing, and the text after it up to the next markup
// is its parent's: of several such texts the last is the value.
inline Node ExpectedRead(const DocElement& e) {
    Node n;
    n.kind = e.content == DocElement::CData ? 4 : 1;
    n.hasTag = true;
    n.tag = e.name;
    for (const DocAttribute& a : e.attributes) {
        if (LowerAscii(a.name) == "name") {
            n.tag = a.value;
            continue;
        }
        bool known = false;
        for (auto& [name, value] : n.attributes)
            if (LowerAscii(name) == LowerAscii(a.name)) {
                value = a.value;
                known = true;
            }
        if (!known && n.attributes.size() < 25) n.attributes.emplace_back(a.name, a.value);
    }
    if (e.content == DocElement::CData || (e.content == DocElement::Text && !WhiteSpaceOnly(e.text)))
        n.value = e.text;
    for (size_t i = 0; i < e.children.size() + 1 && e.content == DocElement::Children; ++i) {
        const size_t instruction = e.gaps[i].find("<?");
        if (instruction != std::string::npos) {
            Node pi;
            pi.kind = 1;
            pi.hasTag = true;
            pi.tag = "?pi";
            n.children.push_back(pi);
            const std::string after = e.gaps[i].substr(e.gaps[i].find("?>", instruction) + 2);
            if (!WhiteSpaceOnly(after)) n.value = after;
        }
        if (i < e.children.size()) n.children.push_back(ExpectedRead(e.children[i]));
    }
    return n;
}

// A comment is kept only where it ends the text, and then only when the writers can write it
// again: it holds no "--" and does not end with "-".
inline bool TailKept(const Document& doc) {
    return doc.hasTail && !doc.tailInstruction && doc.tail.find("--") == std::string::npos &&
           (doc.tail.empty() || doc.tail.back() != '-');
}

inline Node ExpectedRead(const Document& doc) {
    Node n = ExpectedRead(doc.top);
    if (TailKept(doc)) {
        Node comment;
        comment.kind = 3;
        comment.value = doc.tail;
        n.children.push_back(comment);
    }
    return n;
}

// True when the read leaves part of the document out, which it must say: a comment or other "<!"
// markup inside an element (a comment that does not end the text, or one that does but is not
// kept), or an element's attributes past the 25 kept (names compared ignoring letter case,
// "name" not counted).
inline bool LosesAttributes(const DocElement& e) {
    std::vector<std::string> names;
    bool repeated = false; // a name given twice, letter case ignored: one value is lost
    for (const DocAttribute& a : e.attributes) {
        const std::string lower = LowerAscii(a.name);
        const bool known = std::find(names.begin(), names.end(), lower) != names.end();
        repeated = repeated || known;
        if (!known) names.push_back(lower);
    }
    const size_t kept = names.size() - (std::find(names.begin(), names.end(), "name") != names.end());
    return repeated || kept > 25;
}

// True when a gap between this element's own children holds markup the read leaves out.
inline bool GapHoldsMarkup(const DocElement& e) {
    if (e.content != DocElement::Children) return false;
    return std::any_of(e.gaps.begin(), e.gaps.end(), [](const std::string& gap) {
        return gap.find("<!") != std::string::npos || gap.find("<?") != std::string::npos;
    });
}

// True when a gap between an element's children, at any depth, holds markup the read leaves out.
inline bool LosesMarkup(const DocElement& e) {
    return GapHoldsMarkup(e) || std::any_of(e.children.begin(), e.children.end(),
                                            [](const DocElement& c) { return LosesMarkup(c); });
}

inline bool LeavesOut(const DocElement& e) {
    return LosesAttributes(e) || GapHoldsMarkup(e) ||
           std::any_of(e.children.begin(), e.children.end(),
                       [](const DocElement& c) { return LeavesOut(c); });
}

// The offset of the "<" of the first element, in the order of the text, whose attributes the
// read loses in part; npos when none does. index counts the elements as Render places them.
inline size_t FirstAttributeLoss(const DocElement& e, const std::vector<Placed>& places, size_t& index) {
    const size_t at = places[index++].start;
    if (LosesAttributes(e)) return at;
    for (const DocElement& c : e.children)
        if (const size_t first = FirstAttributeLoss(c, places, index); first != std::string::npos)
            return first;
    return std::string::npos;
}

// A document with a tail ends inside its top element: that is said too.
inline bool LeavesOut(const Document& doc) {
    return LeavesOut(doc.top) || doc.hasTail;
}

// --- Generating documents ----------------------------------------------------------------------

inline std::string Pick(Choices& c, std::initializer_list<const char*> pool) {
    return *(pool.begin() + c.Below(pool.size()));
}

// White space of every kind XML allows between the parts of a tag.
inline std::string Space(Choices& c) {
    return Pick(c, {" ", "\t", "\r", "\n", "\r\n", "  ", "\n\t\t", " \t", "\r\n\t\t"});
}

// A value with the edge values weighted up: empty, a trailing CR, line breaks, both quotes,
// entities as plain text, UTF-8 (one whose Latin-1 bytes are UTF-8 again), and any 7-bit byte.
inline std::string AttributeValue(Choices& c) {
    if (c.OneIn(4)) return "";
    if (c.OneIn(6)) return std::string(1 + c.Below(3), static_cast<char>(c.Below(128)));
    return Pick(c, {"x",           "A B",       "Ghotuo",
                    "a\tb",        "line\rtwo", "line\ntwo",
                    "line\r\ntwo", "v\r",       "\r",
                    " x ",         "&",         "<>",
                    "\"quoted\"",  "it's",      "x, \"y\"",
                    "&apos;",      "&amp;",     "\xC3\xA9t\xC3\xA9",
                    "-3",          "x > 1",     "$nodes[position()>1]",
                    "/>",          ">",         "a>'b",
                    "\">\"",       "1\r>\n2",   "\xC3\x83\xC2\xA9"});
}

// An element's text: no "<", white space kept around it, or white space only.
inline std::string ElementText(Choices& c) {
    if (c.OneIn(8)) return std::string(1 + c.Below(2000), 'v');
    return Pick(c, {"x", "  x ", "a b", "v\r", "\r\tx\r", "line\nline", "a&b", "&amp;", ">", "]]>",
                    "\xC3\xA9", "  ", "\t\r\n", "x\r\n", "a\rb\nc"});
}

inline DocElement GenerateElement(Choices& c, int depth) {
    DocElement e;
    // Names as other programs write them, and malformed ones that run into "=" and a quote (a
    // tag's name runs to white space or ">", whatever it holds, and so does its closing tag's).
    e.name =
        c.OneIn(8)
            ? Pick(c, {"a=\"", "n='", "SodName=\"Unused-6", "v=\"x\"", "q='a'b", "="})
            : Pick(c, {"a", "e", "Record", "iso_639_3_entry", "x.y", "ns:t", "T-1", "REPEAT", "\xC3\xA9l"});
    const uint64_t count = c.OneIn(10) ? 23 + c.Below(6) : c.Below(5);
    for (uint64_t k = 0; k < count; ++k) {
        DocAttribute a;
        a.name = count > 20 ? "n" + std::to_string(c.Below(30))
                            : Pick(c, {"a", "b", "A", "id", "Id", "code", "name", "NAME", "status",
                                       "reference_name", "x-y", "ns:a", "Count"});
        a.value = a.name == "Count" && !c.OneIn(4) ? std::to_string(c.Below(5)) : AttributeValue(c);
        a.before = Space(c);
        a.beforeEq = c.OneIn(5) ? Space(c) : "";
        a.afterEq = c.OneIn(5) ? Space(c) : "";
        a.quote = a.value.find('\'') != std::string::npos || c.OneIn(2) ? '"' : '\'';
        e.attributes.push_back(a);
    }
    e.beforeClose = c.OneIn(3) ? Space(c) : "";
    const uint64_t content = c.Below(depth >= 4 ? 4 : 6);
    e.content = content >= 4 ? DocElement::Children : static_cast<DocElement::Content>(content);
    if (e.content == DocElement::Text) e.text = ElementText(c);
    if (e.content == DocElement::CData)
        e.text = Pick(c, {"<b>", "x&y", "", "]]", "a\rb", "\r\n", "  ", "v\r", "<![CDATA[x"});
    if (e.content == DocElement::Children) {
        const uint64_t children = 1 + c.Below(4);
        for (uint64_t i = 0; i <= children; ++i) {
            e.gaps.push_back(
                c.OneIn(3) ? Pick(c, {"\n<!-- c -->\n", "<!---->", "\t<!--a-b-->", "<!--\r-->\r",
                                      "<!-- a > b -->", "<!--<magic><m v=\"x\"/></magic>-->", "<!-- -> -->",
                                      "<!-- - -> -->", "<!-->-->", "<!-x>", "<?pi x?>", "\n<?pi a > b ?>",
                                      "<?pi x?>tail", "\r\n<?pi a?> t\n", "<?pi <b>?>&amp;"})
                           : Pick(c, {"", "\r", "\n", "\r\n\t", " ", "\n\t\t"}));
            if (i < children) e.children.push_back(GenerateElement(c, depth + 1));
        }
    }
    return e;
}

inline Document GenerateDocument(Choices& c) {
    Document doc;
    doc.prolog =
        Pick(c, {"", "", "\n", "<!-- first -->\n", "\xEF\xBB\xBF", " \t\r\n", "\xEF\xBB\xBF<!---->\r\n"});
    doc.top = GenerateElement(c, 1);
    if (doc.top.content == DocElement::Children && c.OneIn(4)) {
        doc.hasTail = true;
        doc.tailInstruction = c.OneIn(3);
        doc.tail = Pick(c, {"c", " a > b ", "", "a--b", "x-", "-", "--", "->", "- ->", "<magic/>"});
    }
    if (c.OneIn(2)) {
        doc.cutKind = 1 + static_cast<int>(c.Below(4));
        doc.cutPermille = c.Below(1000);
    } else if (c.OneIn(3)) {
        doc.encoding = Pick(c, {"ISO-8859-1", "iso-8859-1", "windows-1252", "UTF-8", "x-no-such-set"});
        doc.beforeDeclaration = Pick(c, {"", "", " ", " \t ", "\xEF\xBB\xBF", "\xEF\xBB\xBF "});
        doc.latin1UnderUtf8 = doc.encoding == "UTF-8" && c.OneIn(2);
    }
    return doc;
}

// --- A document cut short --------------------------------------------------------------------

// The offset where the document's text is cut, by the kind of point and which of them (0 for
// none: the text has no point of that kind inside it).
inline size_t CutPoint(const Document& doc, const std::string& text) {
    std::vector<size_t> points;
    for (size_t at = 1; at < text.size(); ++at) {
        const bool fits = doc.cutKind == 1 || (doc.cutKind == 2 && text[at - 1] == '>') ||
                          (doc.cutKind == 3 && text[at - 1] == '<') ||
                          (doc.cutKind == 4 && at >= 2 && text[at - 2] == '<' && text[at - 1] == '/');
        if (fits) points.push_back(at);
    }
    return points.empty() ? 0 : points[doc.cutPermille * points.size() / 1000];
}

inline Node WithoutComments(Node n) {
    std::erase_if(n.children, [](const Node& child) { return child.kind == 3; });
    for (Node& child : n.children)
        child = WithoutComments(child);
    return n;
}

// The element as the text cut at cut reads it, comments aside: one whose closing tag stands
// whole before the cut reads as in the whole text; one the text ends inside keeps its tag and
// attributes, the children whose opening tags stand whole, and its text only when the "<" of
// its closing tag stands before the cut (a text the cut ends is not taken for a whole one), its
// character data only when its "]]>" does. index walks the elements in document order.
inline Node ExpectedCutRead(const DocElement& e, const std::vector<Placed>& places, size_t& index,
                            size_t cut) {
    const Placed place = places[index++];
    Node whole = ExpectedRead(e);
    if (place.closeEnd <= cut) {
        for (const DocElement& child : e.children) // the children's places are passed over
            ExpectedCutRead(child, places, index, cut);
        return whole;
    }
    Node n = whole;
    n.children.clear();
    const bool textWhole = e.content == DocElement::CData ? place.contentEnd <= cut : place.contentEnd < cut;
    if (!textWhole) {
        n.value.clear();
        n.kind = 1;
    }
    for (const DocElement& child : e.children) {
        const bool opened = places[index].openEnd <= cut;
        Node read = ExpectedCutRead(child, places, index, cut);
        if (opened) n.children.push_back(read);
    }
    return n;
}

// The names of the elements the cut falls inside, outermost first, as the read says them.
inline std::string OpenAtCut(const DocElement& e, const std::vector<Placed>& places, size_t& index,
                             size_t cut) {
    const Placed place = places[index++];
    std::string words;
    if (place.openEnd <= cut && place.closeEnd > cut) words = "<" + ExpectedRead(e).tag + ">";
    for (const DocElement& child : e.children) {
        const std::string inner = OpenAtCut(child, places, index, cut);
        if (!inner.empty()) words += ", " + inner;
    }
    return words;
}

inline bool HasInstruction(const DocElement& e) {
    return std::any_of(e.gaps.begin(), e.gaps.end(),
                       [](const std::string& g) { return g.find("<?") != std::string::npos; }) ||
           std::any_of(e.children.begin(), e.children.end(),
                       [](const DocElement& c) { return HasInstruction(c); });
}

// A text cut short is never read as whole: it reads as the model says, and the read names the
// elements it ends inside. Where the cut falls inside an opening tag (whose end the reader
// finds where the attributes stop reading) or the document holds a processing instruction (whose
// text the cut may end), only the saying is checked.
inline std::string CheckCut(const Document& doc) {
    std::vector<Placed> places;
    const std::string text = Render(doc, &places);
    const size_t cut = CutPoint(doc, text);
    if (cut == 0) return "";
    ZuXML read;
    read.Init();
    const bool gotTop =
        read.ReadFromString(fw::Text::FromBytes(text.substr(0, cut))) && read.ChildCount() == 1;
    const std::string problem = read.ReadProblem().Bytes();
    const bool inTag = std::any_of(places.begin(), places.end(),
                                   [&](const Placed& p) { return p.start < cut && cut < p.openEnd; });
    if (cut < places.front().openEnd) {
        if (gotTop && problem.empty()) return "a text cut before its top element's tag ends read as whole";
        return "";
    }
    if (!gotTop) return "a text cut at " + std::to_string(cut) + " did not read";
    size_t index = 0;
    const std::string open = OpenAtCut(doc.top, places, index, cut);
    if (problem.find("it ends inside " + open + (inTag ? "" : ",")) == std::string::npos)
        return "a text cut at " + std::to_string(cut) + " did not say it ends inside " + open + ": " +
               problem;
    if (inTag || HasInstruction(doc.top)) return "";
    index = 0;
    if (!(WithoutComments(Snapshot(*read.ChildAt(1))) ==
          WithoutComments(ExpectedCutRead(doc.top, places, index, cut))))
        return "a text cut at " + std::to_string(cut) + " read other than the model says";
    return "";
}

// --- A declared encoding ----------------------------------------------------------------------

// UTF-8 text as Latin-1 bytes; false when it holds a character past U+00FF.
inline bool AsLatin1(const std::string& utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

// A document written in the encoding its declaration names reads as the same document in UTF-8
// without one; an encoding no converter knows, or one a byte-order mark before it disagrees with,
// is refused, the reporter naming it. A converted document holding U+0000 is refused too. A
// document declaring UTF-8 whose bytes are not UTF-8 reads as the same bytes without the
// declaration (as MacRoman), and the reporter says so. Either is written as its UTF-8 twin is.
inline std::string CheckEncoding(const Document& doc) {
    // The rendered text's own mark goes: what stands before the declaration is beforeDeclaration.
    std::string text = Render(doc);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::string encoded;
    const bool utf8 = doc.encoding == "UTF-8";
    const bool mislabelled = utf8 && doc.latin1UnderUtf8;
    if (doc.encoding.empty() || ((!utf8 || mislabelled) && !AsLatin1(text, encoded))) return "";
    if (utf8 && !mislabelled) encoded = text;
    TempFolder dir;
    RecordingXmlReporter said;
    ZuXML plain, declared;
    plain.Init();
    declared.Init();
    dir.Write("doc", mislabelled ? encoded : text);
    fw::Text found;
    const bool plainRead = plain.ReadFromFile(dir.Item("doc"), found);
    said.messages.clear();
    // No line break after the declaration: the first line break found sets how they are read.
    dir.Write("doc",
              doc.beforeDeclaration + "<?xml version=\"1.0\" encoding=\"" + doc.encoding + "\"?>" + encoded);
    const bool declaredRead = declared.ReadFromFile(dir.Item("doc"), found);
    if (doc.encoding == "x-no-such-set" || (!utf8 && doc.beforeDeclaration.starts_with("\xEF"))) {
        if (declaredRead)
            return "a document in an encoding no converter knows, or after a mark against it, was read";
        if (said.messages.empty() ||
            said.messages[0].Bytes().find("\"" + doc.encoding + "\"") == std::string::npos)
            return "a refused encoding was not named";
        return "";
    }
    if (!utf8 && text.find('\0') != std::string::npos)
        return declaredRead ? "a converted document holding U+0000 was read" : "";
    if (plainRead != declaredRead) return "a document in " + doc.encoding + " read other than in UTF-8";
    if (plainRead && !(Snapshot(plain) == Snapshot(declared)))
        return "a document in " + doc.encoding + " read other than in UTF-8";
    if (plainRead && plain.WriteToString().Bytes() != declared.WriteToString().Bytes())
        return "a document in " + doc.encoding + " written other than in UTF-8";
    const bool saidNotUtf8 = std::any_of(said.messages.begin(), said.messages.end(), [](const fw::Text& m) {
        return m.Bytes().find("but its bytes are not UTF-8") != std::string::npos;
    });
    if (saidNotUtf8 != (mislabelled && !fw::utf8::IsValid(encoded)))
        return saidNotUtf8 ? "a document in UTF-8 was said to be other"
                           : "mislabelled bytes were read without a word";
    return "";
}

// --- Edits of a tree read ----------------------------------------------------------------------

// A program edits a tree it read: it walks down one path (pick chooses each child), sets the
// value and the password of the last node there, and then empties one node of the path with
// InitNode. The tree then reads as the model edited the same way: the emptied node is an element
// without tag, attributes, value or children, and every other node is as it was read. The tree
// and all it made go when the document does (the leak checker sees what is not freed).
inline std::string CheckEdits(const std::string& text, Node expected, size_t pick) {
    ZuXML read;
    read.Init();
    if (!read.ReadFromString(fw::Text::FromBytes(text)) || read.ChildCount() != 1) return "";
    std::vector<ZuXMLPtr> path{read.ChildAt(1)};
    std::vector<Node*> model{&expected};
    for (;;) {
        std::vector<Node>& children = model.back()->children;
        // A child list without children shows as a marker, which is no node.
        if (children.empty() || children.front().kind == -1) break;
        const size_t i = pick % children.size();
        pick = pick / children.size() + i;
        path.push_back(path.back()->ChildAt(static_cast<int64_t>(i) + 1));
        model.push_back(&children[i]);
    }
    path.back()->SetValue(fw::Text("edited"));
    path.back()->fPassword = fw::Text("secret");
    model.back()->value = "edited";
    const size_t emptied = pick % path.size();
    path[emptied]->InitNode(1);
    *model[emptied] = Node{};
    model[emptied]->kind = 1;
    return Snapshot(*read.ChildAt(1)) == expected ? ""
                                                  : "a tree read and edited reads other than the model says";
}

// A program gives a password to one node of a tree it read, deep as the pick leads, and
// changes nothing else: the node holds that of its own, and it goes with the tree (the leak
// checker sees what is not freed).
inline void GivePassword(const std::string& text, size_t pick) {
    ZuXML read;
    read.Init();
    if (!read.ReadFromString(fw::Text::FromBytes(text)) || read.ChildCount() != 1) return;
    ZuXMLPtr node = read.ChildAt(1);
    for (int64_t count = node->ChildCount(); count > 0; count = node->ChildCount()) {
        node = node->ChildAt(static_cast<int64_t>(pick % static_cast<size_t>(count)) + 1);
        pick /= static_cast<size_t>(count);
    }
    node->fPassword = fw::Text("secret");
}

// --- One document ------------------------------------------------------------------------------

// A read element's tag is its first attribute, named "Name" exactly.
inline bool TagsNamedName(const TXMLNode& node) {
    if (node.AttributeCount() > 0 && node.AttributeName(1).Bytes() != "Name") return false;
    for (int64_t i = 1; i <= node.ChildCount(); ++i)
        if (!TagsNamedName(*node.ChildAt(i))) return false;
    return true;
}

// Reads the document's text, which must give the model's tree, and then writes it with every
// writer; the empty text when all agree, else what went wrong first. The text cut short, in its
// declared encoding, and edited after the read, reads as the model says too.
inline std::string CheckDocument(const Document& doc) {
    if (const std::string problem = CheckCut(doc); !problem.empty()) return problem;
    if (const std::string problem = CheckEncoding(doc); !problem.empty()) return problem;
    const std::string text = Render(doc);
    ZuXML read;
    read.Init();
    if (!read.ReadFromString(fw::Text::FromBytes(text)) || read.ChildCount() != 1)
        return "the text did not read";
    if (!(Snapshot(*read.ChildAt(1)) == ExpectedRead(doc))) return "the text read other than the model says";
    if (!TagsNamedName(read)) return "a tag read under another name than Name";
    if (const std::string problem = CheckEdits(text, ExpectedRead(doc), std::hash<std::string>{}(text));
        !problem.empty())
        return problem;
    GivePassword(text, std::hash<std::string>{}(text));
    // An instruction the text ends inside is the cause of the top element's missing closing tag.
    if (doc.hasTail && doc.tailInstruction &&
        read.ReadProblem().Bytes().find("has no closing \"?>\", so it ends inside <" +
                                        ExpectedRead(doc.top).tag + ">, ") == std::string::npos)
        return "an instruction without \"?>\" was not said as the cause: " + read.ReadProblem().Bytes();
    if (read.ReadProblem().IsEmpty() == LeavesOut(doc))
        return LeavesOut(doc) ? "a part left out was not said"
                              : "a whole read said a part was left out: " + read.ReadProblem().Bytes();
    // Where tags' attributes are all the read leaves out, the first of those tags is named by the
    // byte of its "<", counted from 1 in the text read.
    if (!doc.hasTail && !LosesMarkup(doc.top)) {
        std::vector<Placed> places;
        Render(doc, &places);
        size_t index = 0;
        const size_t first = FirstAttributeLoss(doc.top, places, index);
        if (first != std::string::npos &&
            read.ReadProblem().Bytes().find("(the first at byte " + std::to_string(first + 1) + ")") ==
                std::string::npos)
            return "attributes left out were not said at byte " + std::to_string(first + 1) + ": " +
                   read.ReadProblem().Bytes();
    }
    return CheckText(text);
}

// The document as a failure shows it: its text, and the cut or the encoding it was read with.
inline std::string Described(const Document& doc) {
    const std::string text = Render(doc);
    std::string out = Quoted(text);
    if (const size_t cut = doc.cutKind ? CutPoint(doc, text) : 0; cut != 0)
        out += "\ncut after " + std::to_string(cut) + " bytes: " + Quoted(text.substr(0, cut));
    if (!doc.encoding.empty())
        out += "\nwritten in " + std::string(doc.latin1UnderUtf8 ? "Latin-1 declared as " : "") +
               doc.encoding + " after " + Quoted(doc.beforeDeclaration);
    return out;
}

// --- Shrinking ---------------------------------------------------------------------------------

// The first half of a text or value, cut before a whole character: the generated texts are
// UTF-8, and a smaller document must stay one the rules above speak of.
inline std::string FirstHalf(const std::string& text) {
    size_t end = text.size() / 2;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The documents one step smaller than doc: without one child (and the gap before it), one
// attribute, its content, or half of a text or value; without its prolog.
inline std::vector<Document> OneStepSmaller(const Document& doc) {
    std::vector<Document> smaller;
    if (doc.cutKind != 0) {
        smaller.push_back(doc);
        smaller.back().cutKind = 0;
    }
    if (!doc.encoding.empty()) {
        smaller.push_back(doc);
        smaller.back().encoding.clear();
    }
    if (doc.hasTail) {
        smaller.push_back(doc);
        smaller.back().hasTail = smaller.back().tailInstruction = false;
    }
    if (!doc.prolog.empty()) {
        smaller.push_back(doc);
        smaller.back().prolog.clear();
    }
    // Each element by its path of child indexes from the top.
    std::vector<std::vector<size_t>> paths{{}};
    auto at = [](Document& d, const std::vector<size_t>& path) -> DocElement& {
        DocElement* e = &d.top;
        for (const size_t i : path)
            e = &e->children[i];
        return *e;
    };
    for (size_t p = 0; p < paths.size(); ++p) {
        const std::vector<size_t> path = paths[p];
        const DocElement& e = at(const_cast<Document&>(doc), path);
        auto edit = [&](const std::function<void(DocElement&)>& change) {
            smaller.push_back(doc);
            change(at(smaller.back(), path));
        };
        for (size_t i = 0; i < e.children.size(); ++i) {
            std::vector<size_t> child = path;
            child.push_back(i);
            paths.push_back(child);
            edit([i](DocElement& x) {
                x.children.erase(x.children.begin() + static_cast<std::ptrdiff_t>(i));
                x.gaps.erase(x.gaps.begin() + static_cast<std::ptrdiff_t>(i));
                if (x.children.empty()) x.content = DocElement::Empty;
            });
        }
        for (size_t i = 0; i < e.attributes.size(); ++i) {
            edit([i](DocElement& x) {
                x.attributes.erase(x.attributes.begin() + static_cast<std::ptrdiff_t>(i));
            });
            if (e.attributes[i].value.size() > 1)
                edit([i](DocElement& x) { x.attributes[i].value = FirstHalf(x.attributes[i].value); });
        }
        if (e.content != DocElement::Empty)
            edit([](DocElement& x) {
                x.content = DocElement::Empty;
                x.children.clear();
                x.gaps.clear();
                x.text.clear();
            });
        if (e.text.size() > 1) edit([](DocElement& x) { x.text = FirstHalf(x.text); });
    }
    return smaller;
}

// Takes one step smaller while the document still fails, until no step does.
inline Document ShrinkDocument(Document doc) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (const Document& candidate : OneStepSmaller(doc)) {
            if (CheckDocument(candidate).empty()) continue;
            doc = candidate;
            smaller = true;
            break;
        }
    }
    return doc;
}

} // namespace xmlroundtrip
