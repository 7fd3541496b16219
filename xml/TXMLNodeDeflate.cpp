// TXMLNode: tag-name deflation.
//
// With GlobalsZu::gXmlDeflate on, writers replace every element and attribute name by a tag of
// one or two characters from a table of up to 1000 names, written in front of the text:
//   name0,name1,...|<body on one line>
// Deflation works on a copy of the tree, so the caller's tree keeps its names.
#include "framework/core/Utf8.h"
#include "xml/TXMLNode.h"
#include "xml/TreeWalk.h"
#include "xml/TreeWriter.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int64_t kBase = 62;
constexpr int64_t kTableSize = 1000;

// Position of a character in the alphabet counted from 1; 0 when it is not there.
int64_t AlphabetPosition(char c) {
    const size_t p = kAlphabet.find(c);
    return p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1;
}

// A table may give two attribute names of one element that differ only in letter case, which
// the writers would write as two names a plain text reads as one. They are joined as the reader
// joins them in a plain text: the first keeps its place and takes the later value.
void JoinNamesDifferingInCase(AttributeList& attributes) {
    // The first attribute is the tag, which no name after it joins.
    std::vector<XmlAttribute> joined{attributes[0]};
    for (size_t i = 1; i < attributes.size(); ++i) {
        auto same = std::find_if(joined.begin() + 1, joined.end(), [&](const XmlAttribute& a) {
            return xmlbytes::EqualsIgnoreCase(a.name, attributes[i].name);
        });
        if (same == joined.end())
            joined.push_back(attributes[i]);
        else
            same->value = attributes[i].value;
    }
    if (joined.size() == attributes.size()) return;
    attributes.clear();
    for (const XmlAttribute& a : joined)
        attributes.emplace_back(a.name, a.value);
}

} // namespace

fw::Text TXMLNode::DeflateIntToTag(int64_t index) {
    if (index < 0 || index >= kBase * kBase) return fw::Text();
    std::string tag;
    if (index >= kBase) tag += kAlphabet[static_cast<size_t>(index / kBase)];
    tag += kAlphabet[static_cast<size_t>(index % kBase)];
    return fw::Text(tag);
}

int64_t TXMLNode::DeflateTagToInt(const fw::Text& tag) {
    const std::string& t = tag.Bytes();
    if (t.size() == 1) return AlphabetPosition(t[0]) - 1;
    if (t.size() == 2) return (AlphabetPosition(t[0]) - 1) * kBase + (AlphabetPosition(t[1]) - 1);
    return 0;
}

int64_t TXMLNode::DeflateFindID(const fw::Text& name) {
    const std::string bytes = xmlbytes::ToUtf8(name);
    if (bytes.find_first_of(",|") != std::string::npos)
        throw std::invalid_argument("a name holding \",\" or \"|\" cannot be deflated");
    // The table is the text's first line: a line of it that the file readers would expand as a
    // REPEAT line (the first name's, or one after a CR inside a name) would not come back.
    if (xmlreadback::HoldsRepeatLine(bytes) ||
        (GlobalsZu::gXmlNameID < 0 && xmlbytes::StartsWithIgnoreCase(bytes, xmlreadback::kRepeatOpening)))
        throw std::invalid_argument("a name holding a REPEAT line cannot be deflated");
    auto& table = GlobalsZu::gXmlName;
    // Names compare byte for byte, as the reader keeps them: "Width" and "width" are two names.
    for (int64_t i = 0; i <= GlobalsZu::gXmlNameID && i < static_cast<int64_t>(table.size()); ++i)
        if (table[static_cast<size_t>(i)].Bytes() == bytes) return i;
    if (GlobalsZu::gXmlNameID + 1 >= kTableSize) throw std::length_error("more than 1000 names to deflate");
    ++GlobalsZu::gXmlNameID;
    if (table.size() <= static_cast<size_t>(GlobalsZu::gXmlNameID)) table.resize(kTableSize);
    table[static_cast<size_t>(GlobalsZu::gXmlNameID)] = xmlbytes::FromUtf8(bytes);
    return GlobalsZu::gXmlNameID;
}

void TXMLNode::DeflateNames(TXMLNode& top) {
    xmlwalk::PreOrder(top, [this](TXMLNode& node, int64_t) {
        AttributeList& attributes = node.MutableAttributes();
        // The tag is the attribute "Name" wherever it was set; the tag slot takes a table entry
        // even when the node has no tag (a comment).
        const size_t tagAt = xmlwrite::TagIndex(attributes);
        const std::string tag =
            tagAt < attributes.size() ? std::string(attributes[tagAt].value) : std::string();
        const fw::Text tagCode = DeflateIntToTag(DeflateFindID(xmlbytes::FromUtf8(tag)));
        if (tagAt < attributes.size()) attributes[tagAt].value = tagCode.Bytes();
        for (size_t i = 0; i < attributes.size(); ++i)
            if (i != tagAt)
                attributes[i].name =
                    DeflateIntToTag(DeflateFindID(xmlbytes::FromUtf8(std::string(attributes[i].name))))
                        .Bytes();
        return true;
    });
}

ZuXMLPtr TXMLNode::DeflateNamesStart(const ZuXMLPtr& top) {
    // A tree that would not read back is not copied: the writer refuses it. Its names are
    // checked here, before they are replaced by table tags.
    if (!GlobalsZu::gXmlDeflate || !top || !xmlwrite::ReadsBack(*top)) return top;
    GlobalsZu::gXmlName.assign(kTableSize, fw::Text());
    GlobalsZu::gXmlNameID = -1;
    ZuXMLPtr copy = CloneTree(*top);
    DeflateNames(*copy);
    return copy;
}

void TXMLNode::DeflateNamesEnd(fw::Text& text) {
    if (!GlobalsZu::gXmlDeflate) return;
    auto& table = GlobalsZu::gXmlName;
    table.resize(static_cast<size_t>(std::max<int64_t>(GlobalsZu::gXmlNameID + 1, 0)));
    std::string header;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) header += ',';
        header += table[i].Bytes();
    }
    text = xmlbytes::FromUtf8(header + "|" + text.Bytes());
}

void TXMLNode::InflateNamesStart(fw::Text& text) {
    if (!GlobalsZu::gXmlDeflate) return;
    auto& table = GlobalsZu::gXmlName;
    table.clear();
    const std::string& bytes = text.Bytes();
    const size_t bar = bytes.find('|');
    if (bar == std::string::npos) return;
    std::string_view header = std::string_view(bytes).substr(0, bar);
    size_t start = 0;
    for (size_t comma = header.find(','); comma != std::string_view::npos; comma = header.find(',', start)) {
        table.push_back(xmlbytes::FromUtf8(fw::utf8::AsUtf8(header.substr(start, comma - start))));
        start = comma + 1;
    }
    table.push_back(xmlbytes::FromUtf8(fw::utf8::AsUtf8(header.substr(start))));
    text = fw::Text::FromBytes(bytes.substr(bar + 1));
}

bool TXMLNode::InflateNames(TXMLNode& top) {
    const auto& table = GlobalsZu::gXmlName;
    auto lookup = [&](const NodeBytes& tag, NodeBytes& name) {
        const int64_t index = DeflateTagToInt(fw::Text(std::string(tag)));
        if (index < 0 || index >= static_cast<int64_t>(table.size())) return false;
        name.assign(table[static_cast<size_t>(index)].Bytes());
        return true;
    };
    // The attribute names the table gives follow the reader's rules, as the names of a plain
    // text do; a tag may be anything, as a "name" attribute of a plain text may.
    return xmlwalk::PreOrder(top, [&](TXMLNode& node, int64_t) {
        AttributeList& attributes = node.MutableAttributes();
        for (size_t i = 0; i < attributes.size(); ++i) {
            Attribute& a = attributes[i];
            NodeBytes& name = i == 0 ? a.value : a.name;
            if (!lookup(name, name)) return false;
            if (i > 0 && !xmlreadback::AttributeNameReads(name)) return false;
        }
        if (attributes.size() > 2) JoinNamesDifferingInCase(attributes);
        return true;
    });
}
