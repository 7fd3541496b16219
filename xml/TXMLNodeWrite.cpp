// TXMLNode: the text writer.
//
// The form: every element on its own line ended by CR, one tab of indentation per level below
// the top element's children, an empty line before an element with children at the top two
// levels. Attribute values are escaped; an element value holding "<" or "&" is written as a
// CDATA section. With the deflated form on, there are no tabs and no line ends.
#include "xml/TFastReport.h"
#include "xml/TXMLNode.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

namespace {

constexpr int64_t kChildrenForReport = 10;

void AppendIndent(std::string& out, int64_t depth) {
    if (depth > 0) out.append(static_cast<size_t>(depth), '\t');
}

// A value is written as it is stored unless it would break the markup.
void AppendElementValue(std::string& out, std::string_view value) {
    if (xmlbytes::HasSpecialCharacters(value) && !xmlbytes::IsCdataWrapped(value))
        xmlbytes::AppendCdata(out, value);
    else
        out += value;
}

void AppendEndTag(std::string& out, std::string_view tag, const char* eol) {
    out += "</";
    out += tag;
    out += '>';
    out += eol;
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
    std::string out;
    AppendNodeText(node, depth, out);
    return xmlbytes::FromUtf8(std::move(out));
}

void TXMLNode::AppendNodeText(const TXMLNode& node, int64_t depth, std::string& out) {
    const bool deflated = GlobalsZu::gXmlDeflate;
    const char* eol = deflated ? "" : "\r";
    if (deflated) depth = 0;
    if (ViewConst::gReadWriteError) return;
    const int64_t childDepth = deflated ? 0 : depth + 1;
    const std::string_view tag = node.TagBytes();

    auto startTag = [&](const char* close) {
        AppendIndent(out, depth);
        out += '<';
        out += tag;
        out += SetPrefixAttrs(node).Bytes();
        out += close;
    };

    switch (node.fNodeType) {
    case 1:
        if (node.HasChildList()) {
            if (depth <= 0) out += eol;
            startTag(">");
            out += eol;
            const auto& children = node.fNodeList->fNodes;
            const auto count = static_cast<size_t>(node.ChildCount());
            if (count >= kChildrenForReport) {
                TFastReport report;
                report.Start();
                for (size_t i = 0; i < count; ++i)
                    if (children[i]) report.AppendString(WriteNodes(*children[i], childDepth), false);
                out += report.FinishAndGetStr().Bytes();
            } else {
                for (size_t i = 0; i < count; ++i)
                    if (children[i]) out += WriteNodes(*children[i], childDepth).Bytes();
            }
            AppendIndent(out, depth);
            AppendEndTag(out, tag, eol);
        } else if (node.ValueBytes().empty()) {
            startTag("/>");
            out += eol;
        } else {
            startTag(">");
            AppendElementValue(out, node.ValueBytes());
            AppendEndTag(out, tag, eol);
        }
        break;
    case 3:
        out += "<!--";
        out += node.ValueBytes();
        out += "-->";
        break;
    case 4:
        startTag(">");
        out += eol;
        xmlbytes::AppendCdata(out, node.ValueBytes());
        out += eol;
        AppendIndent(out, depth);
        AppendEndTag(out, tag, eol);
        break;
    default:
        break;
    }
}

fw::Text TXMLNode::WriteToString() {
    ViewConst::gReadWriteError = false;
    ZuXMLPtr top = TopElement();
    if (!top) return fw::Text();
    fw::Text text = WriteNodes(*top, -1);
    return ViewConst::gReadWriteError ? fw::Text() : text;
}
