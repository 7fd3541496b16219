#include "xml/XmlTree.h"
#include "framework/core/Utf8.h"

#include "xml/XmlBytes.h"
#include "xml/ZuXML.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Blocks grow from the first size to the largest, so a small document takes little memory.
constexpr size_t kFirstBlock = size_t{4} << 10;
constexpr size_t kLargestBlock = size_t{1} << 20;

size_t RoundUp(size_t bytes) {
    constexpr size_t kAlignment = alignof(void*);
    return (bytes + kAlignment - 1) & ~(kAlignment - 1);
}

} // namespace

XmlTree::XmlTree(std::shared_ptr<const fw::Text> document, bool isUtf8)
    : document_(std::move(document)), rawIsUtf8_(isUtf8 ? 1 : -1) {
    // Records take some tenths of a document's size: start with blocks of that order.
    nextBlock_ = std::clamp(RoundUp(document_->Bytes().size() / 16), kFirstBlock, kLargestBlock);
}

XmlTree::~XmlTree() {
    for (const Standalone& made : standalone_) {
        if (made.record) EndChildNodes(*made.record);
        made.node->~ZuXML();
    }
}

void XmlTree::EndChildNodes(const XmlRecord& record) {
    // Only a child that has a node can have nodes below it, made for the record it came from.
    const XmlChildNodes made = record.ChildNodes();
    for (size_t i = 0; i < made.count; ++i) {
        ZuXML& node = made.Nodes()[i];
        if (const XmlRecord* origin = node.Origin()) EndChildNodes(*origin);
        if (!node.Untouched()) node.~ZuXML();
    }
}

void* XmlTree::AllocateInNewBlock(size_t bytes) {
    if (bytes >= nextBlock_ / 2) {
        // A large piece takes a block of its own, and the free end of the current block stays.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
        return blocks_.back().get();
    }
    const size_t size = nextBlock_;
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    free_ = blocks_.back().get() + bytes;
    freeBytes_ = size - bytes;
    nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
    return blocks_.back().get();
}

void* XmlTree::AllocateShared(size_t bytes) {
    std::lock_guard lock(lateAllocation_);
    return Allocate(bytes);
}

XmlChildNodes XmlTree::ChildNodesOf(const XmlRecord& record) {
    const XmlRecord* first = record.FirstChild();
    // A record without children takes no memory.
    if (!first) return record.ChildNodes();
    // A lone child's node on its own.
    static_assert(sizeof(size_t) % alignof(ZuXML) == 0 && alignof(ZuXML) <= kAlignment);
    if (!first->next) {
        ZuXML* node = new (AllocateShared(sizeof(ZuXML))) ZuXML(*this, first);
        record.SetLoneChildNode(node);
        return {node, 1};
    }
    // More nodes in one piece, right after their count. The children are gathered in one walk,
    // their kinds with their links, so that the nodes are made without a second walk through
    // the records.
    struct Child {
        const XmlRecord* record;
        int32_t kind;
    };
    std::vector<Child> children;
    for (const XmlRecord* child = first; child; child = child->next)
        children.push_back({child, child->kind});
    const size_t count = children.size();
    auto* counted = new (AllocateShared(sizeof(size_t) + count * sizeof(ZuXML))) size_t(count);
    ZuXML* nodes = reinterpret_cast<ZuXML*>(counted + 1);
    // Made all at once: the memory is sized before the nodes exist, and the tree ends a run only
    // once it is complete.
    for (size_t i = 0; i < count; ++i)
        new (nodes + i) ZuXML(*this, children[i].record, children[i].kind);
    record.SetChildNodes(counted);
    return {nodes, count};
}

ZuXML* XmlTree::NodeFor(const XmlRecord* record) {
    ZuXML* node = new (AllocateShared(sizeof(ZuXML))) ZuXML(*this, record);
    std::lock_guard lock(lateAllocation_);
    standalone_.push_back({node, record});
    return node;
}

XmlSpan XmlTree::Keep(std::string_view bytes) {
    if (bytes.empty()) return {};
    char* copy = static_cast<char*>(Allocate(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    return {copy, bytes.size()};
}

XmlSpan XmlTree::KeepRaw(std::string_view bytes) {
    keptRaw_ = Keep(bytes);
    rawIsUtf8_.store(-1, std::memory_order_relaxed);
    return keptRaw_;
}

XmlSpan XmlTree::KeepAsUtf8(std::string_view bytes) {
    return fw::utf8::IsValid(bytes) ? Keep(bytes) : Keep(fw::utf8::FromMacRoman(bytes));
}

bool XmlTree::IsRaw(XmlSpan span) const {
    auto within = [&](const char* start, size_t size) {
        const auto at = reinterpret_cast<uintptr_t>(span.data);
        const auto from = reinterpret_cast<uintptr_t>(start);
        return at >= from && at - from <= size;
    };
    return within(Document().data(), Document().size()) || within(keptRaw_.data, keptRaw_.size);
}

bool XmlTree::RawIsUtf8() const {
    int known = rawIsUtf8_.load(std::memory_order_relaxed);
    if (known < 0) {
        // A document cut inside its last character is still UTF-8: the reader keeps no text
        // that the document ends in.
        known = fw::utf8::IsValid(
                    std::string_view(Document()).substr(0, fw::utf8::WholeCharactersEnd(Document()))) &&
                        fw::utf8::IsValid(keptRaw_.View())
                    ? 1
                    : 0;
        rawIsUtf8_.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

std::string_view XmlTree::Converted(XmlSpan span, std::string& scratch) const {
    const std::string_view bytes = span.View();
    if (bytes.empty() || RawIsUtf8() || !IsRaw(span) || fw::utf8::IsValid(bytes)) return bytes;
    scratch = fw::utf8::FromMacRoman(bytes);
    return scratch;
}
