#pragma once
// The text writer of the node tree.
//
// The form: every element on its own line ended by CR, one tab of indentation per level below
// the top element's children, an empty line before an element with children at the top two
// levels. Attribute values are escaped; an element value that would break the markup (one
// holding "<", "&" or "]]>") is written as CDATA sections. An element of character data writes
// its children after its sections; any other element with children writes no value. With the deflated form
// on, there are no tabs and no line ends. The tag is the attribute "Name" wherever it was set;
// one that cannot stand as an element name (xmlreadback::TagIsElementName) is written as
// <Element name="tag" ...>, which the reader reads as that tag.
//
// The writer walks the tree once, putting the bytes into growing blocks that are joined into
// one text at the end, or, for a file, handing them on in pieces of one reused buffer; parts of
// the tree that are still parsed records are written from the records.
#include "xml/TXMLNode.h"

#include <functional>
#include <optional>
#include <string>

namespace xmlwrite {

// The position of the attribute "Name" (letter case ignored) among the attributes, wherever it
// was set; attributes.size() when there is none.
size_t TagIndex(const AttributeList& attributes);

// The text of the node and its subtree at the depth (-1 for the document's top element); none
// when a part of it would not read back as written (xml/ReadBack.h), the node taken as the top
// element.
std::optional<std::string> TreeText(const TXMLNode& node, int64_t depth, bool deflated);

// Takes one piece of the text (the bytes may be changed in place); false when it could not.
using PieceOut = std::function<bool(char* bytes, size_t size)>;
enum class Streamed { Written, Refused, OutFailed };

// The text of the top element and its subtree (depth -1), handed to out in pieces as it is
// written. Refused when a part would not read back as written (pieces may have gone out by
// then); OutFailed when out did not take a piece (nothing more was handed on).
Streamed StreamTreeText(const TXMLNode& top, bool deflated, const PieceOut& out);

// True when TreeText would write the top element and its subtree (it walks the tree once and
// writes nothing).
bool ReadsBack(const TXMLNode& top);

// The node's own lines, with every child's text taken from childText (a hook that a node class
// may replace), the node below openLevels open elements; none when the node's own parts would
// not read back as written.
std::optional<std::string>
NodeTextWithHook(const TXMLNode& node, int64_t depth, bool deflated, int64_t openLevels,
                 const std::function<std::string(const TXMLNode& child, int64_t depth)>& childText);

} // namespace xmlwrite
