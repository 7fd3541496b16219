#pragma once
// A text read into a fresh document, and a compact picture of a tree, for the parser's tests.
#include "tests/xml/XmlTestSupport.h"

#include <string>

namespace xmltest {

inline std::shared_ptr<ZuXML> Parse(const std::string& text) {
    auto root = NewDocument();
    root->ReadFromString(fw::Text::FromBytes(text));
    return root;
}

// A compact picture of a tree, comments as [3]: tag[kind]{attr=value,...}="value"(children).
inline std::string Shape(const TXMLNode& node) {
    std::string s = node.GetAttribute("Name").Bytes();
    if (node.fNodeType != 1) s += "[" + std::to_string(node.fNodeType) + "]";
    if (node.AttributeCount() > 1) {
        s += "{";
        for (int64_t i = 2; i <= node.AttributeCount(); ++i)
            s += (i > 2 ? "," : "") + node.AttributeName(i).Bytes() + "=" + node.AttributeValue(i).Bytes();
        s += "}";
    }
    if (!node.GetValue().IsEmpty()) s += "=\"" + node.GetValue().Bytes() + "\"";
    if (node.HasChildList()) {
        s += "(";
        for (int64_t i = 1; i <= node.ChildCount(); ++i)
            s += (i > 1 ? " " : "") + Shape(*node.ChildAt(i));
        s += ")";
    }
    return s;
}

} // namespace xmltest
