// TXMLNode: the node, its attributes, its children and its typed values.
#include "xml/TXMLNode.h"
#include "xml/TXMLNodeParts.h"
#include "xml/TreeWalk.h"

#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/XmlReporter.h"
#include "xml/ZuXML.h"

#include <exception>

using xmlbytes::FromUtf8;
using xmlbytes::ToUtf8;

namespace {

// The empty list that Attributes hands out for a node with neither a record nor parts; being
// static, the reference it returns stays valid.
const AttributeList kNoAttributes;

// A list entry that refers to a node without holding it: a node of a tree refers so to the
// nodes of its own tree, which live as long as the tree.
ZuXMLPtr Unheld(ZuXML* node) {
    // The aliasing constructor with an empty owner gives a pointer that owns nothing: use_count()
    // is 0, get() is the node, and dropping the entry frees nothing. Held and IterateChildren tell
    // such entries apart by that count of 0.
    return ZuXMLPtr(ZuXMLPtr(), node);
}

} // namespace

// --- Nodes and their parts -----------------------------------------------------------------

TXMLNode::TXMLNode(XmlTree& tree, const XmlRecord* record)
    : fNodeType(record ? record->kind : 1), state_(reinterpret_cast<uintptr_t>(record)), tree_(&tree) {}

TXMLNode::~TXMLNode() {
    Parts* parts = OwnParts();
    // The list is emptied through ReleaseList before the parts go. Without this, releasing a deep
    // chain would destroy each child inside its parent's destructor, one stack frame per level.
    if (parts && parts->list) ReleaseList(*parts->list);
    delete parts;
}

// A tree built by code may nest any number of levels: a list is released in one loop, where a
// child held by nothing else gives up its own children to the loop before it goes, so no
// node's release runs inside another's.
void TXMLNode::ReleaseList(TXMLNodeList& list) {
    std::vector<ZuXMLPtr> pending;
    auto takeEntries = [&pending](TXMLNodeList& from) {
        for (ZuXMLPtr& entry : from.fNodes)
            if (entry) pending.push_back(std::move(entry));
        from.fNodeCount = 0;
    };
    takeEntries(list);
    while (!pending.empty()) {
        ZuXMLPtr node = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means this pointer is the node's last holder, so the node is destroyed when
        // this iteration ends. Its children are moved to pending first, so its destructor meets an
        // empty list. Entries that own nothing (count 0) and nodes held elsewhere keep their
        // lists.
        if (node.use_count() != 1) continue;
        if (Parts* parts = node->OwnParts(); parts && parts->list) takeEntries(*parts->list);
    }
}

ZuXMLPtr TXMLNode::FromRecord(std::shared_ptr<XmlTree> tree, const XmlRecord& record) {
    ZuXML* node = tree->NodeFor(&record);
    // The pointer shares the tree's ownership while pointing at a node in the tree's blocks, so
    // holding any node keeps the whole tree alive.
    return ZuXMLPtr(std::move(tree), node);
}

ZuXMLPtr TXMLNode::Held(const ZuXMLPtr& entry) {
    // Entries that already own something, and nodes of no tree, pass through unchanged. Only a
    // non-owning entry of a tree node gets an owner, the tree itself, through shared_from_this.
    if (!entry || entry.use_count() > 0 || !entry->tree_) return entry;
    return ZuXMLPtr(entry->tree_->shared_from_this(), entry.get());
}

ZuXMLPtr TXMLNode::Entry(ZuXMLPtr child) const {
    // A list entry that held a node of the same tree would keep the tree alive from inside.
    if (tree_ && child->tree_ == tree_) return Unheld(child.get());
    // The caller must pass a non-null child. Nodes of another tree, or nodes without one, stay
    // held by the entry.
    return child;
}

ZuXMLPtr TXMLNode::NewChild() const {
    // A node outside any tree makes a standalone ZuXML. A tree node makes an empty element in its
    // own tree's blocks, and the returned pointer shares that tree.
    if (!tree_) return std::make_shared<ZuXML>();
    return ZuXMLPtr(tree_->shared_from_this(), tree_->NodeFor(nullptr));
}

TXMLNode::Parts& TXMLNode::TakeParts() const {
    if (Parts* parts = OwnParts()) return *parts;
    // A record node is converted: the tag becomes the first attribute, "Name", followed by the
    // record's attributes and the value. Children stay lazy through childRecord, and origin keeps
    // the record for Origin.
    auto parts = std::make_unique<Parts>();
    if (const XmlRecord* record = Record()) {
        tree_->NoteOwnParts();
        std::string scratch, more;
        if (record->hasTag) {
            parts->attributes.emplace_back("Name", tree_->Text(record->Tag(), scratch));
            for (size_t i = 0; i < record->attributeCount; ++i) {
                const XmlRecordAttribute& a = record->Attributes()[i];
                // Name and value use separate scratch buffers, because both views must stay valid
                // until emplace_back copies them.
                parts->attributes.emplace_back(tree_->Text(a.Name(), scratch), tree_->Text(a.Value(), more));
            }
        }
        parts->value.assign(tree_->Text(record->value, scratch));
        if (record->HasChildren()) parts->childRecord = record;
        parts->origin = record;
    }
    // The low bit marks state_ as owning Parts rather than pointing at a record. The method is
    // const yet changes the node, since state_ is mutable.
    state_ = reinterpret_cast<uintptr_t>(parts.release()) | 1;
    return *OwnParts();
}

TXMLNode::Parts& TXMLNode::TakeChildren() {
    Parts& parts = TakeParts();
    // Children still read from the record become a list of non-owning entries into the tree's node
    // array. childRecord is then cleared, so from here on the list alone answers ChildRecord,
    // ChildCount and ChildSpan.
    if (const XmlRecord* record = parts.childRecord) {
        const XmlChildNodes children = tree_->ChildNodesOf(*record);
        auto list = std::make_unique<TXMLNodeList>();
        list->Preallocate(static_cast<int64_t>(children.count));
        for (size_t i = 0; i < children.count; ++i)
            list->Append(Unheld(&children.Nodes()[i]));
        parts.list = std::move(list);
        parts.childRecord = nullptr;
    }
    return parts;
}

const XmlRecord* TXMLNode::Origin() const {
    if (const XmlRecord* record = Record()) return record;
    const Parts* parts = OwnParts();
    return parts ? parts->origin : nullptr;
}

const XmlRecord* TXMLNode::OwnChildRecord() const {
    const Parts* parts = OwnParts();
    const XmlRecord* record = parts ? parts->childRecord : nullptr;
    // A record whose children were dropped by DropChildren no longer counts, even if childRecord
    // were still set.
    return record && record->HasChildren() ? record : nullptr;
}

bool TXMLNode::HasChildList() const {
    if (ChildRecord()) return true;
    const Parts* parts = OwnParts();
    return parts && parts->list;
}

int64_t TXMLNode::ChildCount() const {
    if (const XmlRecord* record = ChildRecord())
        return static_cast<int64_t>(tree_->ChildNodesOf(*record).count);
    const Parts* parts = OwnParts();
    return parts && parts->list ? parts->list->fNodeCount : 0;
}

std::span<const ZuXMLPtr> TXMLNode::ChildSpan() const {
    const Parts* parts = OwnParts();
    if (!parts || !parts->list) return {};
    // fNodes may be longer than the count, through Preallocate or Grow, so the span is cut to
    // fNodeCount.
    return {parts->list->fNodes.data(), static_cast<size_t>(parts->list->fNodeCount)};
}

// --- The node ------------------------------------------------------------------------------

void TXMLNode::InitNode(int64_t kind) {
    fNodeType = static_cast<int32_t>(kind);
    // A node of a tree keeps the record it came from (see Origin).
    if (Record()) TakeParts();
    if (Parts* parts = OwnParts()) {
        parts->attributes.clear();
        parts->value.clear();
        parts->childRecord = nullptr;
        parts->list.reset();
    } else {
        state_ = 0;
    }
}

void TXMLNode::FreeNodes() {
    // One loop over the subtree, whatever its depth: each node's children, held, wait in the
    // list until their own children have been dropped.
    std::vector<ZuXMLPtr> pending;
    // Each node popped from pending has its children moved onto pending before it is destroyed.
    // The destruction therefore never nests, whatever the depth. Example: a chain A-B-C first
    // drops B into pending, then C when B is popped.
    DropChildren(*this, pending);
    while (!pending.empty()) {
        ZuXMLPtr node = std::move(pending.back());
        pending.pop_back();
        DropChildren(*node, pending);
    }
}

void TXMLNode::DropChildren(TXMLNode& node, std::vector<ZuXMLPtr>& pending) {
    if (const XmlRecord* record = node.ChildRecord()) {
        // Children nobody has asked for have no nodes; those made may be held.
        const XmlChildNodes made = record->ChildNodes();
        for (size_t i = 0; i < made.count; ++i)
            pending.push_back(ZuXMLPtr(node.tree_->shared_from_this(), &made.Nodes()[i]));
        // Clearing childRecord through TakeParts leaves the node with parts and no list, so
        // ChildCount becomes 0.
        node.TakeParts().childRecord = nullptr;
        return;
    }
    Parts* parts = node.OwnParts();
    if (!parts || !parts->list) return;
    for (const ZuXMLPtr& child : parts->list->fNodes)
        if (child) pending.push_back(Held(child));
    parts->list.reset();
}

// --- Attributes ----------------------------------------------------------------------------

const AttributeList& TXMLNode::Attributes() const {
    // A reference to a list can only come from parts, so merely reading a record node's attributes
    // this way converts it. FindAttribute and AttributeCount avoid this.
    if (Record()) return TakeParts().attributes;
    const Parts* parts = OwnParts();
    return parts ? parts->attributes : kNoAttributes;
}

AttributeList& TXMLNode::MutableAttributes() {
    return TakeParts().attributes;
}

int64_t TXMLNode::OwnAttributeCount() const {
    return static_cast<int64_t>(Attributes().size());
}

bool TXMLNode::FindAttribute(std::string_view name, std::string& value) const {
    if (const XmlRecord* record = Record()) {
        // A record without a tag has no attributes at all. "Name", in any letter case, answers
        // with the tag. Otherwise the first attribute whose name matches, letter case ignored,
        // wins. Each match is copied out before the next Text call reuses scratch.
        if (!record->hasTag) return false;
        std::string scratch;
        if (xmlbytes::EqualsIgnoreCase(name, "Name")) {
            const std::string_view tag = tree_->Text(record->Tag(), scratch);
            value.assign(tag.data(), tag.size());
            return true;
        }
        for (size_t i = 0; i < record->attributeCount; ++i) {
            const XmlRecordAttribute& a = record->Attributes()[i];
            if (xmlbytes::EqualsIgnoreCase(tree_->Text(a.Name(), scratch), name)) {
                const std::string_view text = tree_->Text(a.Value(), scratch);
                value.assign(text.data(), text.size());
                return true;
            }
        }
        return false;
    }
    const AttributeList& attributes = Attributes();
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (xmlbytes::EqualsIgnoreCase(attributes[i].name, name)) {
            value = attributes[i].value;
            return true;
        }
    }
    return false;
}

void TXMLNode::SetAttributeBytes(std::string_view name, std::string_view value) {
    AttributeList& attributes = TakeParts().attributes;
    try {
        for (size_t i = 0; i < attributes.size(); ++i) {
            // The first name that matches, letter case ignored, is overwritten, so setting "name"
            // replaces the tag. A new name is added only while fewer than 26 attributes exist;
            // otherwise it is reported and dropped. Exceptions are reported, not passed on.
            if (xmlbytes::EqualsIgnoreCase(attributes[i].name, name)) {
                attributes[i].value.assign(value);
                return;
            }
        }
        if (AttributeCount() >= kMaxAttributes) {
            xmlbytes::ReportError("Exceeded MaxAttribute for XMLNode");
            return;
        }
        attributes.emplace_back(name, value);
    } catch (const std::exception&) {
        xmlbytes::ReportError("SetAttribute Exception");
    }
}

void TXMLNode::SetAttribute(const fw::Text& name, const fw::Text& value) {
    SetAttributeBytes(ToUtf8(name), ToUtf8(value));
}

fw::Text TXMLNode::GetAttribute(const fw::Text& name) const {
    std::string value;
    return FindAttribute(ToUtf8(name), value) ? FromUtf8(std::move(value)) : fw::Text();
}

// An attribute of a node with parts of its own (the header answers a record's).
fw::Text TXMLNode::OwnAttributeName(int64_t i) const {
    // i is 1-based; anything outside 1 to AttributeCount() gives the empty text, and i - 1 indexes
    // the list.
    if (i < 1 || i > AttributeCount()) return fw::Text();
    return xmlbytes::CopyUtf8(Attributes()[static_cast<size_t>(i - 1)].name);
}

// The same for values.
fw::Text TXMLNode::OwnAttributeValue(int64_t i) const {
    if (i < 1 || i > AttributeCount()) return fw::Text();
    return xmlbytes::CopyUtf8(Attributes()[static_cast<size_t>(i - 1)].value);
}

std::string_view TXMLNode::TagView(std::string& scratch) const {
    if (const XmlRecord* record = Record()) return record->hasTag ? tree_->Text(record->Tag(), scratch) : "";
    const AttributeList& attributes = Attributes();
    // The tag is nearly always the first attribute, under this very name.
    if (!attributes.empty() && std::string_view(attributes[0].name) == "Name") return attributes[0].value;
    return FindAttribute("Name", scratch) ? std::string_view(scratch) : std::string_view();
}

std::string_view TXMLNode::ValueView(std::string& scratch) const {
    if (const XmlRecord* record = Record()) return tree_->Text(record->value, scratch);
    const Parts* parts = OwnParts();
    return parts ? std::string_view(parts->value) : std::string_view();
}

void TXMLNode::SetValueBytes(std::string_view value) {
    TakeParts().value.assign(value);
}

// --- Children ------------------------------------------------------------------------------

bool TXMLNode::InsertChildNode(int64_t position, ZuXMLPtr child) {
    // The position is checked against the count before any conversion. Both 0 and count + 1
    // append.
    if (!child || position < 0 || position > ChildCount() + 1) return false;
    Parts& parts = TakeChildren();
    child = Entry(std::move(child));
    if (!parts.list) {
        parts.list = std::make_unique<TXMLNodeList>();
        parts.list->Init();
    }
    TXMLNodeList& list = *parts.list;
    if (position == 0 || position == list.fNodeCount + 1) {
        list.Append(std::move(child));
        return true;
    }
    list.Grow();
    auto& nodes = list.fNodes;
    const int64_t count = list.fNodeCount;
    // Entries shift up one slot from the end. Example: with count 3 and position 2,
    // nodes[3]=nodes[2], nodes[2]=nodes[1], then nodes[1]=child, and the count becomes 4.
    for (int64_t i = count; i >= position; --i)
        nodes[static_cast<size_t>(i)] = std::move(nodes[static_cast<size_t>(i - 1)]);
    nodes[static_cast<size_t>(position - 1)] = std::move(child);
    ++list.fNodeCount;
    return true;
}

bool TXMLNode::DeleteChildNodeAt(int64_t position) {
    if (position < 1 || position > ChildCount()) return false;
    Parts& parts = TakeChildren();
    auto& nodes = parts.list->fNodes;
    const int64_t count = parts.list->fNodeCount;
    // Entries shift down one slot. Example: with count 3 and position 1, nodes[0]=nodes[1],
    // nodes[1]=nodes[2], nodes[2] is reset, and the count becomes 2.
    for (int64_t i = position; i < count; ++i)
        nodes[static_cast<size_t>(i - 1)] = std::move(nodes[static_cast<size_t>(i)]);
    nodes[static_cast<size_t>(count - 1)].reset();
    // An emptied list is dropped, so HasChildList turns false.
    if (--parts.list->fNodeCount == 0) parts.list.reset();
    return true;
}

ZuXMLPtr TXMLNode::CreateChildNode(int64_t position, int64_t kind) {
    // The position is validated before the child is made, so a bad position makes no orphan node.
    // The returned pointer holds the child alongside the list's entry.
    if (position < 0 || position > ChildCount() + 1) return nullptr;
    ZuXMLPtr child = NewChild();
    child->InitNode(kind);
    InsertChildNode(position, child);
    return child;
}

bool TXMLNode::IterateChildren(int64_t& index, ZuXMLPtr& child) const {
    if (const XmlRecord* record = ChildRecord()) {
        XmlChildNodes children = record->ChildNodes();
        if (!children.count) children = tree_->ChildNodesOf(*record);
        // The index is advanced before the check, so a caller that starts at 0 gets position 1
        // first.
        ++index;
        if (index < 1 || index > static_cast<int64_t>(children.count)) return false;
        ZuXML* next = &children.Nodes()[index - 1];
        // A child of the same tree held before (the previous sibling) passes its hold on.
        if (child && child->tree_ == tree_ && child.use_count() > 0)
            child = ZuXMLPtr(std::move(child), next);
        else
            child = ZuXMLPtr(tree_->shared_from_this(), next);
        return true;
    }
    if (!HasChildList()) return false;
    ++index;
    if (index < 1 || index > ChildCount()) return false;
    child = ChildAt(index);
    return true;
}

void TXMLNode::PreallocateNodeList(int64_t count) {
    if (count <= 0) return;
    Parts& parts = TakeChildren();
    // Any existing list is replaced, so children already present, including those converted from
    // the record by TakeChildren, are dropped.
    auto list = std::make_unique<TXMLNodeList>();
    list->Preallocate(count);
    parts.list = std::move(list);
}

ZuXMLPtr TXMLNode::ChildAt(int64_t position) const {
    if (const XmlRecord* record = ChildRecord()) {
        const XmlChildNodes children = tree_->ChildNodesOf(*record);
        if (position < 1 || position > static_cast<int64_t>(children.count)) return nullptr;
        return ZuXMLPtr(tree_->shared_from_this(), &children.Nodes()[position - 1]);
    }
    const Parts* parts = OwnParts();
    if (!parts || !parts->list || position < 1 || position > parts->list->fNodeCount) return nullptr;
    // Non-owning entries come back owning, so the caller's pointer keeps the tree alive.
    return Held(parts->list->fNodes[static_cast<size_t>(position - 1)]);
}

// --- Values --------------------------------------------------------------------------------

ZuXMLPtr TXMLNode::CreateValueChild(int64_t kind, const fw::Text& name) {
    ZuXMLPtr child = NewChild();
    child->InitNode(kind);
    // The child is appended, and its tag becomes its "Name" attribute.
    InsertChildNode(0, child);
    child->SetAttribute("Name", name);
    return child;
}

void TXMLNode::CreateChildNodeNameValue(const fw::Text& name, const fw::Text& value) {
    std::string bytes = ToUtf8(value);
    ZuXMLPtr child = CreateValueChild(1, name);
    // A value holding special characters is stored wrapped as CDATA. Any other value is stored as
    // its bytes unchanged.
    child->TakeParts().value =
        xmlbytes::HasSpecialCharacters(bytes) ? xmlbytes::WrapCdata(bytes) : std::move(bytes);
}

void TXMLNode::CreateChildCDATANodeNameValue(const fw::Text& name, const fw::Text& value) {
    // An empty value makes no child at all.
    if (value.IsEmpty()) return;
    CreateValueChild(4, name)->TakeParts().value = ToUtf8(value);
}

void TXMLNode::CreateChildNodeNameIntValue(const fw::Text& name, int64_t value) {
    CreateValueChild(1, name)->TakeParts().value = GlobalsZu::Int2Str(value).Bytes();
}

void TXMLNode::CreateChildNodeNameBoolValue(const fw::Text& name, bool value) {
    CreateValueChild(1, name)->TakeParts().value = ViewConst::TrueOrFalse(value).Bytes();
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
    // The double is cut to an int64 by TruncateToInt64 before it is turned into text.
    CreateValueChild(1, name)->TakeParts().value =
        GlobalsZu::Int2Str(xmlbytes::TruncateToInt64(value)).Bytes();
}

fw::Text TXMLNode::OwnValue() const {
    std::string scratch;
    return xmlbytes::CopyUtf8(ValueView(scratch));
}

void TXMLNode::SetValue(const fw::Text& value) {
    TakeParts().value.assign(ToUtf8(value));
}

int64_t TXMLNode::GetIntValue() const {
    // The value text is read by fw::Val as a double, then truncated to an int64.
    return xmlbytes::TruncateToInt64(GetBigIntValue());
}

bool TXMLNode::GetBoolValue() const {
    std::string scratch;
    // Only "true", in any letter case, reads as true; anything else, including an empty value, is
    // false.
    return xmlbytes::EqualsIgnoreCase(ValueView(scratch), "true");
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
    return fw::Val(GetValue());
}

ZuXMLPtr TXMLNode::CloneTree(const TXMLNode& node) {
    std::vector<ZuXMLPtr> path; // the copies of the nodes above the one visited, by level
    // PreOrder gives each node with its level, the source node being level 1. Resizing the path to
    // level - 1 leaves the copy of the parent last. Example: root (1) gives [r]; A (2) gives
    // [r,A]; B under A (3) gives [r,A,B]; C, a sibling of A (2), shrinks the path to [r], is
    // inserted under r, and gives [r,C].
    xmlwalk::PreOrder(node, [&path](const TXMLNode& from, int64_t level) {
        auto copy = std::make_shared<ZuXML>();
        copy->fNodeType = from.fNodeType;
        Parts& parts = copy->TakeParts();
        // Calling Attributes on a parsed source node gives that node parts of its own. The copies
        // are standalone ZuXMLs outside any tree, holding only the kind, attributes, value and
        // children.
        parts.attributes = from.Attributes();
        std::string scratch;
        parts.value.assign(from.ValueView(scratch));
        if (from.HasChildList()) {
            parts.list = std::make_unique<TXMLNodeList>();
            parts.list->Init();
        }
        path.resize(static_cast<size_t>(level - 1));
        if (!path.empty()) path.back()->InsertChildNode(0, copy);
        path.push_back(std::move(copy));
        return true;
    });
    // The first entry is the copy of the node itself, since level 1 always leaves it at the front.
    return path.front();
}
