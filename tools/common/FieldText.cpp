#include "tools/common/FieldText.h"

#include "framework/core/Text.h"
#include "tools/common/FileNameExt.h"
#include "xml/XmlBytes.h"

#include <cstdint>

namespace toolrecords {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && xmlbytes::IsXmlWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && xmlbytes::IsXmlWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number a field is written as: a value past what 64 bits hold (which the read has said
// already) is held at the nearest end instead of converted out of range; no number at all is 0.
int64_t WholeNumber(double value) {
    if (!(value == value)) return 0;
    if (value >= 9223372036854775807.0) return INT64_MAX;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(value);
}

} // namespace

void WriteField(TXMLNode& record, const RecordField& field, const fw::Text& value) {
    switch (field.kind) {
    case FieldKind::Integer:
        record.CreateChildNodeNameIntValue(field.element, WholeNumber(fw::Val(value)));
        break;
    case FieldKind::Boolean:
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
        return fw::Text(field.element) == fw::Text("Source") ? ViewConst::CarbonOrCocoaPath(node.GetValue())
                                                             : node.GetValue();
    }
}

bool SavedAsHeld(const RecordField& field, const TXMLNode& node) {
    if (field.kind == FieldKind::Text) return true;
    const std::string text = node.GetValue().ToUTF8();
    const std::string_view held = Trimmed(text);
    if (held.empty()) return true;
    const std::string saved = ReadField(field, node).ToUTF8();
    return field.kind == FieldKind::Boolean ? xmlbytes::EqualsIgnoreCase(held, saved) : held == saved;
}

} // namespace toolrecords
