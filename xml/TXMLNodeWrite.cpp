// TXMLNode: the writer's entry points (the form is described with the writer, TreeWriter.h).
#include "xml/DocumentFileStream.h"
#include "xml/TXMLNode.h"
#include "xml/TreeWriter.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <typeinfo>

namespace {

// A node class of the library's own writes with the whole-tree writer; a class that replaces
// WriteNodes has it called for every node.
bool WritesWholeTree(const TXMLNode& node) {
    return typeid(node) == typeid(ZuXML) || typeid(node) == typeid(TXMLNode);
}

// The whole-tree writer's text, or the empty text with the write error flag set when the tree
// would not read back as written.
std::string WholeTreeText(const TXMLNode& node, int64_t depth) {
    std::optional<std::string> text = xmlwrite::TreeText(node, depth, GlobalsZu::gXmlDeflate);
    if (text) return std::move(*text);
    ViewConst::gReadWriteError = true;
    return {};
}

// The levels that the hooks of a class replacing WriteNodes have open on this thread.
thread_local int64_t tHookLevels = 0;

} // namespace

bool TXMLNode::ValueHasSpecialCharacters(const fw::Text& text) {
    return xmlbytes::HasSpecialCharacters(text.Bytes());
}

fw::Text TXMLNode::SetPrefixAttrs(const TXMLNode& node) {
    std::string out;
    const auto& attributes = node.Attributes();
    const size_t tagAt = xmlwrite::TagIndex(attributes);
    for (size_t k = 0; k < attributes.size(); ++k) {
        if (k == tagAt) continue;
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
    if (WritesWholeTree(*this)) return xmlbytes::FromUtf8(WholeTreeText(node, depth));
    // Each level comes back here through the class's WriteNodes: the count of open levels lets
    // the writer refuse a node deeper than a read accepts, as the whole-tree writer does.
    const int64_t openLevels = tHookLevels++;
    struct LevelClosed {
        ~LevelClosed() { --tHookLevels; }
    } closed;
    std::optional<std::string> text = xmlwrite::NodeTextWithHook(
        node, depth, GlobalsZu::gXmlDeflate, openLevels,
        [&](const TXMLNode& child, int64_t childDepth) { return WriteNodes(child, childDepth).Bytes(); });
    if (!text) {
        ViewConst::gReadWriteError = true;
        return fw::Text();
    }
    return xmlbytes::FromUtf8(std::move(*text));
}

std::string TXMLNode::BuildText(const TXMLNode& top) {
    if (WritesWholeTree(*this)) return WholeTreeText(top, -1);
    // A tree that would not read back is refused before the class writes a level of it.
    if (!xmlwrite::ReadsBack(top)) {
        ViewConst::gReadWriteError = true;
        return {};
    }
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

std::optional<bool> TXMLNode::StreamToFile(const fw::Text& path, xmldoc::LineMode mode) {
    if (!fPassword.IsEmpty() || GlobalsZu::gXmlDeflate || !WritesWholeTree(*this)) return std::nullopt;
    ZuXMLPtr top = TopElement();
    if (!top) return false;
    xmldoc::DocumentFileStream stream(path, mode);
    xmlwrite::Streamed streamed = xmlwrite::Streamed::Refused;
    try {
        streamed = xmlwrite::StreamTreeText(
            *top, false, [&](char* bytes, size_t size) { return stream.Put(bytes, size); });
    } catch (const std::exception&) {
        ViewConst::gReadWriteError = true;
        return false;
    }
    // A tree that would not read back, or a text the mode's line ends would change, is refused
    // as the whole-text writers refuse it; the file is then as it was.
    if (streamed == xmlwrite::Streamed::Refused || stream.Refused()) {
        ViewConst::gReadWriteError = true;
        return false;
    }
    if (streamed == xmlwrite::Streamed::Written && stream.Finish()) return true;
    // The caller may tell the user why the file could not be written: the walk went on after
    // the write failed, so errno is put back to that failure's.
    if (stream.Error() != 0) errno = stream.Error();
    return false;
}
