/*
 * Maps a record field's text to and from its element by the field's kind: numbers and flags go
 * through the node's typed values, and text goes as it is. SavedAsHeld reads an element back
 * through ReadField and compares the result with the element's own text.
 */
#include "tools/common/FieldText.h"

#include "framework/core/Text.h"
#include "tools/common/FileNameExt.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"

namespace toolrecords {

void WriteField(TXMLNode& record, const RecordField& field, const fw::Text& value) {
    switch (field.kind) {
    case FieldKind::Integer:
        record.CreateChildNodeNameIntValue(field.element, xmlbytes::TruncateToInt64(fw::Val(value)));
        break;
    case FieldKind::Boolean:
        // Only the exact lowercase "true" writes true; "True" or "yes" writes false.
        record.CreateChildNodeNameBoolValue(field.element, value == fw::Text("true"));
        break;
    default:
        record.CreateChildNodeNameValue(field.element, value);
    }
}

fw::Text ReadField(const RecordField& field, const TXMLNode& node) {
    switch (field.kind) {
    case FieldKind::Integer:
        return fw::Str(node.GetIntValue());
    case FieldKind::Boolean:
        return node.GetBoolValue() ? fw::Text("true") : fw::Text("false");
    default:
        // An element named Source holds a path, so its value passes through the path-form hook.
        return fw::Text(field.element) == fw::Text("Source") ? ViewConst::CarbonOrCocoaPath(node.GetValue())
                                                             : node.GetValue();
    }
}

bool SavedAsHeld(const RecordField& field, const TXMLNode& node) {
    if (field.kind == FieldKind::Text) return true;
    const std::string held = node.GetValue().Trim().ToUTF8();
    // An empty element is accepted before any reading. Traced: a number held as " 7 " trims to "7"
    // and reads back as "7", so it counts as held.
    if (held.empty()) return true;
    const std::string saved = ReadField(field, node).ToUTF8();
    return field.kind == FieldKind::Boolean ? xmlbytes::EqualsIgnoreCase(held, saved) : held == saved;
}

} // namespace toolrecords
