// TXMLNode: the writer's entry points (the form is described with the writer, TreeWriter.h).
#include "xml/TXMLNode.h"
#include "xml/TreeWriter.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <typeinfo>

namespace {

// A node class of the library's own writes with the whole-tree writer; a class that replaces
// WriteNodes has it called for every node.
bool WritesWholeTree(const TXMLNode& node) {
    return typeid(node) == typeid(ZuXML) || typeid(node) == typeid(TXMLNode);
}

} // namespace

bool TXMLNode::ValueHasSpecialCharacters(const fw::Text& text) {
    return xmlbytes::HasSpecialCharacters(text.Bytes());
}

fw::Text TXMLNode::SetPrefixAttrs(const TXMLNode& node) {
    std::string out;
    const auto& attributes = node.Attributes();
    for (size_t k = 1; k < attributes.size(); ++k) {
        out += ' ';
        out += attributes[k].name;
        out += "=\"";
        out += xmlbytes::EscapeAttribute(attributes[k].value);
        out += '"';
    }
    return xmlbytes::FromUtf8(std::move(out));
}

fw::Text TXMLNode::WriteNodes(const TXMLNode& node, int64_t depth) {
    if (ViewConst::gReadWriteError) return fw::Text();
    const bool deflated = GlobalsZu::gXmlDeflate;
    if (WritesWholeTree(*this)) return xmlbytes::FromUtf8(xmlwrite::TreeText(node, depth, deflated));
    return xmlbytes::FromUtf8(
        xmlwrite::NodeTextWithHook(node, depth, deflated, [&](const TXMLNode& child, int64_t childDepth) {
            return WriteNodes(child, childDepth).Bytes();
        }));
}

std::string TXMLNode::BuildText(const TXMLNode& top) {
    if (WritesWholeTree(*this)) return xmlwrite::TreeText(top, -1, GlobalsZu::gXmlDeflate);
    return WriteNodes(top, -1).Bytes();
}

fw::Text TXMLNode::WriteToString() {
    ViewConst::gReadWriteError = false;
    ZuXMLPtr top = TopElement();
    if (!top) return fw::Text();
    std::string text;
    try {
        text = BuildText(*top);
    } catch (const std::bad_alloc&) {
        ViewConst::gReadWriteError = true;
    }
    return ViewConst::gReadWriteError ? fw::Text() : xmlbytes::FromUtf8(std::move(text));
}
