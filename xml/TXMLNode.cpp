// TXMLNode: the node, its attributes, its children and its typed values.
#include "xml/TXMLNode.h"

#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/XmlReporter.h"
#include "xml/ZuXML.h"

#include <exception>

using xmlbytes::FromUtf8;
using xmlbytes::ToUtf8;

namespace {
const NodeBytes kEmpty;
} // namespace

// --- Parts taken from a record -------------------------------------------------------------

ZuXMLPtr TXMLNode::FromRecord(std::shared_ptr<XmlTree> tree, const XmlRecord& record) {
    auto node = std::make_shared<ZuXML>();
    node->fNodeType = record.kind;
    node->tree_ = std::move(tree);
    node->record_ = &record;
    return node;
}

void TXMLNode::TakeRecord(bool withChildren) const {
    const XmlRecord& record = *record_;
    std::shared_ptr<XmlTree> tree = std::move(tree_);
    record_ = nullptr;
    std::string scratch, more;
    if (record.hasTag) {
        attributes_.emplace_back("Name", tree->Text(record.tag, scratch));
        for (size_t i = 0; i < record.attributeCount; ++i) {
            const XmlRecordAttribute& a = record.attributes[i];
            attributes_.emplace_back(tree->Text(a.name, scratch), tree->Text(a.value, more));
        }
    }
    fValue.assign(tree->Text(record.value, scratch));
    if (!record.firstChild || !withChildren) return;
    fNodeList = std::make_unique<TXMLNodeList>();
    fNodeList->Init();
    for (const XmlRecord* child = record.firstChild; child; child = child->next)
        fNodeList->Append(FromRecord(tree, *child));
}

int64_t TXMLNode::ChildCount() const {
    Own();
    return fNodeList ? fNodeList->fNodeCount : 0;
}

// --- The node ------------------------------------------------------------------------------

void TXMLNode::InitNode(int64_t kind) {
    record_ = nullptr;
    tree_.reset();
    fNodeType = kind;
    attributes_.clear();
    fNodeList.reset();
    fValue.clear();
}

void TXMLNode::FreeNodes() {
    // Children nobody has asked for yet are dropped without making nodes of them.
    if (record_) TakeRecord(false);
    if (!fNodeList) return;
    const int64_t count = fNodeList->fNodeCount;
    for (int64_t i = 0; i < count; ++i)
        if (auto& child = fNodeList->fNodes[static_cast<size_t>(i)]) child->FreeNodes();
    fNodeList.reset();
}

// --- Attributes ----------------------------------------------------------------------------

const NodeBytes* TXMLNode::FindAttribute(std::string_view name) const {
    Own();
    for (size_t i = 0; i < attributes_.size(); ++i)
        if (xmlbytes::EqualsIgnoreCase(attributes_[i].name, name)) return &attributes_[i].value;
    return nullptr;
}

void TXMLNode::SetAttributeBytes(std::string_view name, std::string_view value) {
    Own();
    try {
        for (size_t i = 0; i < attributes_.size(); ++i) {
            if (xmlbytes::EqualsIgnoreCase(attributes_[i].name, name)) {
                attributes_[i].value.assign(value);
                return;
            }
        }
        if (AttributeCount() >= kMaxAttributes) {
            xmlbytes::ReportError("Exceeded MaxAttribute for XMLNode");
            return;
        }
        attributes_.emplace_back(name, value);
    } catch (const std::exception&) {
        xmlbytes::ReportError("SetAttribute Exception");
    }
}

void TXMLNode::SetAttribute(const fw::Text& name, const fw::Text& value) {
    SetAttributeBytes(ToUtf8(name), ToUtf8(value));
}

fw::Text TXMLNode::GetAttribute(const fw::Text& name) const {
    const NodeBytes* value = FindAttribute(ToUtf8(name));
    return value ? FromUtf8(std::string(*value)) : fw::Text();
}

fw::Text TXMLNode::AttributeName(int64_t i) const {
    Own();
    return (i >= 1 && i <= AttributeCount())
               ? FromUtf8(std::string(attributes_[static_cast<size_t>(i - 1)].name))
               : fw::Text();
}

fw::Text TXMLNode::AttributeValue(int64_t i) const {
    Own();
    return (i >= 1 && i <= AttributeCount())
               ? FromUtf8(std::string(attributes_[static_cast<size_t>(i - 1)].value))
               : fw::Text();
}

const NodeBytes& TXMLNode::FoundTagBytes() const {
    const NodeBytes* tag = FindAttribute("Name");
    return tag ? *tag : kEmpty;
}

// --- Children ------------------------------------------------------------------------------

bool TXMLNode::InsertChildNode(int64_t position, ZuXMLPtr child) {
    if (!child || position < 0 || position > ChildCount() + 1) return false;
    if (!fNodeList) {
        fNodeList = std::make_unique<TXMLNodeList>();
        fNodeList->Init();
    }
    if (position == 0 || position == fNodeList->fNodeCount + 1) {
        fNodeList->Append(std::move(child));
        return true;
    }
    fNodeList->Grow();
    auto& nodes = fNodeList->fNodes;
    const int64_t count = fNodeList->fNodeCount;
    for (int64_t i = count; i >= position; --i)
        nodes[static_cast<size_t>(i)] = std::move(nodes[static_cast<size_t>(i - 1)]);
    nodes[static_cast<size_t>(position - 1)] = std::move(child);
    ++fNodeList->fNodeCount;
    return true;
}

bool TXMLNode::DeleteChildNodeAt(int64_t position) {
    Own();
    if (!fNodeList || position < 1 || position > fNodeList->fNodeCount) return false;
    auto& nodes = fNodeList->fNodes;
    const int64_t count = fNodeList->fNodeCount;
    for (int64_t i = position; i < count; ++i)
        nodes[static_cast<size_t>(i - 1)] = std::move(nodes[static_cast<size_t>(i)]);
    nodes[static_cast<size_t>(count - 1)].reset();
    if (--fNodeList->fNodeCount == 0) fNodeList.reset();
    return true;
}

ZuXMLPtr TXMLNode::CreateChildNode(int64_t position, int64_t kind) {
    if (position < 0 || position > ChildCount() + 1) return nullptr;
    auto child = std::make_shared<ZuXML>();
    child->InitNode(kind);
    InsertChildNode(position, child);
    return child;
}

bool TXMLNode::IterateChildren(int64_t& index, ZuXMLPtr& child) const {
    Own();
    if (!fNodeList) return false;
    ++index;
    if (index < 1 || index > fNodeList->fNodeCount) return false;
    child = fNodeList->fNodes[static_cast<size_t>(index - 1)];
    return true;
}

void TXMLNode::PreallocateNodeList(int64_t count) {
    if (count <= 0) return;
    Own();
    auto list = std::make_unique<TXMLNodeList>();
    list->Preallocate(count);
    fNodeList = std::move(list);
}

ZuXMLPtr TXMLNode::ChildAt(int64_t position) const {
    Own();
    if (!fNodeList || position < 1 || position > fNodeList->fNodeCount) return nullptr;
    return fNodeList->fNodes[static_cast<size_t>(position - 1)];
}

// --- Values --------------------------------------------------------------------------------

ZuXMLPtr TXMLNode::CreateValueChild(int64_t kind, const fw::Text& name) {
    auto child = std::make_shared<ZuXML>();
    child->InitNode(kind);
    InsertChildNode(0, child);
    child->SetAttribute("Name", name);
    return child;
}

void TXMLNode::CreateChildNodeNameValue(const fw::Text& name, const fw::Text& value) {
    std::string bytes = ToUtf8(value);
    ZuXMLPtr child = CreateValueChild(1, name);
    child->fValue = xmlbytes::HasSpecialCharacters(bytes) ? xmlbytes::WrapCdata(bytes) : std::move(bytes);
}

void TXMLNode::CreateChildCDATANodeNameValue(const fw::Text& name, const fw::Text& value) {
    if (value.IsEmpty()) return;
    CreateValueChild(4, name)->fValue = ToUtf8(value);
}

void TXMLNode::CreateChildNodeNameIntValue(const fw::Text& name, int64_t value) {
    CreateValueChild(1, name)->fValue = GlobalsZu::Int2Str(value).Bytes();
}

void TXMLNode::CreateChildNodeNameBoolValue(const fw::Text& name, bool value) {
    CreateValueChild(1, name)->fValue = ViewConst::TrueOrFalse(value).Bytes();
}

void TXMLNode::CreateChildNodeNamePointValue(const fw::Text& name, int64_t h, int64_t v) {
    ZuXMLPtr child = CreateValueChild(1, name);
    child->SetAttribute("H", GlobalsZu::Int2Str(h));
    child->SetAttribute("V", GlobalsZu::Int2Str(v));
}

void TXMLNode::CreateChildNodenameRectValue(const fw::Text& name, int64_t top, int64_t left, int64_t bottom,
                                            int64_t right) {
    ZuXMLPtr child = CreateValueChild(1, name);
    child->SetAttribute("Top", GlobalsZu::Int2Str(top));
    child->SetAttribute("Left", GlobalsZu::Int2Str(left));
    child->SetAttribute("Bottom", GlobalsZu::Int2Str(bottom));
    child->SetAttribute("Right", GlobalsZu::Int2Str(right));
}

void TXMLNode::CreateChildNodeNameBigIntValue(const fw::Text& name, double value) {
    CreateValueChild(1, name)->fValue = GlobalsZu::Int2Str(xmlbytes::TruncateToInt64(value)).Bytes();
}

fw::Text TXMLNode::GetValue() const {
    Own();
    return FromUtf8(std::string(fValue));
}

void TXMLNode::SetValue(const fw::Text& value) {
    Own();
    fValue.assign(ToUtf8(value));
}

int64_t TXMLNode::GetIntValue() const {
    Own();
    return xmlbytes::TruncateToInt64(fw::Val(FromUtf8(std::string(fValue))));
}

bool TXMLNode::GetBoolValue() const {
    Own();
    return xmlbytes::EqualsIgnoreCase(fValue, "true");
}

void TXMLNode::GetPointValue(int64_t& h, int64_t& v) const {
    h = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("H")));
    v = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("V")));
}

void TXMLNode::GetRectValue(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) const {
    top = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("Top")));
    left = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("Left")));
    bottom = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("Bottom")));
    right = xmlbytes::TruncateToInt64(fw::Val(GetAttribute("Right")));
}

double TXMLNode::GetBigIntValue() const {
    Own();
    return fw::Val(FromUtf8(std::string(fValue)));
}

ZuXMLPtr TXMLNode::CloneTree(const TXMLNode& node) {
    node.Own();
    auto copy = std::make_shared<ZuXML>();
    copy->fNodeType = node.fNodeType;
    copy->attributes_ = node.attributes_;
    copy->fValue = node.fValue;
    if (node.fNodeList) {
        copy->fNodeList = std::make_unique<TXMLNodeList>();
        copy->fNodeList->Init();
        for (int64_t i = 1; i <= node.ChildCount(); ++i)
            if (ZuXMLPtr child = node.ChildAt(i)) copy->InsertChildNode(0, CloneTree(*child));
    }
    return copy;
}
