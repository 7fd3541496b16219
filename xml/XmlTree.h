#pragma once
// What one parse makes: the document's bytes, kept as they were read, and the elements found in
// them as compact records. A record's names and values are spans: into the document where the
// bytes can be used as they stand, else into bytes the parse decoded (an entity, adjacent CDATA
// sections joined, MacRoman converted to UTF-8). Records and decoded bytes come from large
// blocks that all go at once with the tree.
//
// The nodes callers see (ZuXML) are made from records when they are first asked for, all the
// children of one element at once, in the tree's own blocks: a node lives as long as its tree,
// and a pointer to it that a caller holds keeps the tree alive (it shares the tree's ownership).
#include "framework/core/Text.h"
#include "xml/LazyText.h"
#include "xml/ReadBack.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string_view>
#include <vector>

struct XmlSpan {
    const char* data = nullptr;
    size_t size = 0;
    std::string_view View() const { return {data, size}; }
};

// An attribute as the parse finds it.
struct XmlAttributeSpans {
    XmlSpan name;
    XmlSpan value;
};

// An attribute as a record keeps it, in 24 bytes: its lengths are kept in 32 bits.
struct XmlRecordAttribute {
    const char* nameData;
    const char* valueData;
    uint32_t nameSize;
    uint32_t valueSize;

    XmlSpan Name() const { return {nameData, nameSize}; }
    XmlSpan Value() const { return {valueData, valueSize}; }
};

class ZuXML;
struct XmlRecord;

// The nodes made for the children of one record, in order: each node reads from (or was made
// for) the child's record, which ZuXML::Origin gives.
struct XmlChildNodes {
    ZuXML* nodes = nullptr;
    size_t count = 0;

    ZuXML* Nodes() const { return nodes; }
};

// An element (kind 1, or 4 once it holds a CDATA section) or a comment (kind 3). An element's
// first attribute is its tag, named "Name"; the attributes after it lie right after the record
// in the tree's block, 24 bytes each. A record takes 48 bytes: the tag's length is kept in 32
// bits, and once the nodes for its children are made, the record refers to them in place of its
// first child: a lone child's node on its own, more nodes after their count.
struct XmlRecord {
    XmlSpan value;
    const char* tagData = nullptr;
    XmlRecord* next = nullptr; // the next sibling
    uint32_t tagSize = 0;
    uint16_t attributeCount = 0; // after the tag
    uint8_t kind = 0;
    bool hasTag = false;

    XmlSpan Tag() const { return {tagData, tagSize}; }
    const XmlRecordAttribute* Attributes() const {
        return reinterpret_cast<const XmlRecordAttribute*>(this + 1);
    }
    XmlRecordAttribute* Attributes() { return reinterpret_cast<XmlRecordAttribute*>(this + 1); }
    bool HasChildren() const { return children_ != 0; }
    // The first child's record while the children have no nodes; null once they have (their
    // nodes give their records) or when there is none.
    const XmlRecord* FirstChild() const {
        return (children_ & kMade) ? nullptr : reinterpret_cast<const XmlRecord*>(children_);
    }
    void SetFirstChild(XmlRecord* child) { children_ = reinterpret_cast<uintptr_t>(child); }
    // The nodes made for the children (by the record's node, which alone uses them); none while
    // they are not made.
    XmlChildNodes ChildNodes() const {
        if (!(children_ & kMade)) return {};
        if (children_ & kLone) return {reinterpret_cast<ZuXML*>(children_ & ~kBits), 1};
        auto* count = reinterpret_cast<const size_t*>(children_ & ~kBits);
        return {reinterpret_cast<ZuXML*>(const_cast<size_t*>(count) + 1), *count};
    }
    // A lone child's node is given as it is; more nodes lie right after a count of them, which is
    // given.
    void SetLoneChildNode(ZuXML* node) const {
        children_ = reinterpret_cast<uintptr_t>(node) | kMade | kLone;
    }
    void SetChildNodes(size_t* countBeforeNodes) const {
        children_ = reinterpret_cast<uintptr_t>(countBeforeNodes) | kMade;
    }

  private:
    static constexpr uintptr_t kMade = 1, kLone = 2, kBits = 3;
    // The first child's record, or (kMade set) the nodes made for the children.
    mutable uintptr_t children_ = 0;
};

class XmlTree : public std::enable_shared_from_this<XmlTree> {
  public:
    // The tree keeps the document text for as long as it lives. isUtf8 tells that its bytes
    // were already found to be UTF-8 (cut inside its last character or not), so the tree does
    // not look through them again.
    explicit XmlTree(std::shared_ptr<const fw::Text> document, bool isUtf8 = false);
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    // Ends the nodes made in the tree's blocks.
    ~XmlTree();
    // Told by a node made for one of the tree's records when it takes parts of its own.
    void NoteOwnParts() { ownParts_.store(true, std::memory_order_relaxed); }

    const std::string& Document() const { return document_->Bytes(); }

    // A record with its attributes after the tag; a name or value of 4 GiB or more is not kept
    // and marks the tree TooLarge. Inline: the reader makes one for every element it reads.
    XmlRecord* NewRecord(uint8_t kind, std::span<const XmlAttributeSpans> attributes = {}) {
        static_assert(sizeof(XmlRecord) % alignof(XmlRecordAttribute) == 0);
        auto* record =
            new (Allocate(sizeof(XmlRecord) + attributes.size() * sizeof(XmlRecordAttribute))) XmlRecord();
        record->kind = kind;
        record->attributeCount = static_cast<uint16_t>(attributes.size());
        XmlRecordAttribute* kept = record->Attributes();
        for (const XmlAttributeSpans& attribute : attributes)
            new (kept++) XmlRecordAttribute(Compact(attribute));
        return record;
    }
    // Sets the record's tag; a tag of 4 GiB or more is not kept and marks the tree TooLarge.
    void SetTag(XmlRecord& record, XmlSpan tag) {
        if (!xmlreadback::SpanReads(tag.size)) [[unlikely]] {
            tooLarge_ = true;
            return;
        }
        record.tagData = tag.data;
        record.tagSize = static_cast<uint32_t>(tag.size);
    }
    bool TooLarge() const { return tooLarge_; }
    // The nodes for the record's children, made on first need.
    XmlChildNodes ChildNodesOf(const XmlRecord& record);
    // A node standing alone for a record (a parse's top element), or, without a record, a new
    // empty node (as ZuXML::Init leaves it) in the tree's blocks.
    ZuXML* NodeFor(const XmlRecord* record);
    // A copy of the bytes kept with the tree, used as they are.
    XmlSpan Keep(std::string_view bytes);
    // A copy of the bytes kept with the tree, read like the document's own bytes (see Text).
    // The tree keeps one such copy at a time.
    XmlSpan KeepRaw(std::string_view bytes);
    // Bytes as UTF-8, kept with the tree: as they are when they are valid UTF-8, else read as
    // MacRoman.
    XmlSpan KeepAsUtf8(std::string_view bytes);

    // True when some bytes of the document (or KeepRaw) are not valid UTF-8, so Text may convert.
    bool NeedsConverting() const { return !RawIsUtf8(); }

    // The span's bytes as UTF-8. Bytes of the document (or KeepRaw) that are not valid UTF-8
    // are read as MacRoman, converted into scratch; any other span is UTF-8 already.
    std::string_view Text(XmlSpan span, std::string& scratch) const {
        return rawIsUtf8_.load(std::memory_order_relaxed) == 1 ? span.View() : Converted(span, scratch);
    }

  private:
    // Memory that nodes ask for after the parse, when nodes of the tree may be on other threads:
    // each thread takes it from a piece of the blocks of its own.
    void* AllocateShared(size_t bytes);
    // The same once the thread's piece is used up or of another tree: a new piece, or a large
    // piece of memory on its own.
    void* AllocateInNewPiece(size_t bytes);
    // Ends the nodes made for the record's children and below them.
    static void EndChildNodes(const XmlRecord& record);

    // Records, nodes and bytes need no more than a pointer's alignment.
    static constexpr size_t kAlignment = alignof(void*);
    void* Allocate(size_t bytes) {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        if (bytes > freeBytes_) return AllocateInNewBlock(bytes);
        void* block = free_;
        free_ += bytes;
        freeBytes_ -= bytes;
        return block;
    }
    void* AllocateInNewBlock(size_t bytes);
    // The attribute as a record keeps it, or an empty one (the tree marked TooLarge) when a
    // length does not fit.
    XmlRecordAttribute Compact(const XmlAttributeSpans& attribute) {
        if (!xmlreadback::SpanReads(attribute.name.size) || !xmlreadback::SpanReads(attribute.value.size))
            [[unlikely]] {
            tooLarge_ = true;
            return {};
        }
        return {attribute.name.data, attribute.value.data, static_cast<uint32_t>(attribute.name.size),
                static_cast<uint32_t>(attribute.value.size)};
    }
    bool IsRaw(XmlSpan span) const;
    std::string_view Converted(XmlSpan span, std::string& scratch) const;
    // Whether the raw bytes need no conversion at all, found out on first need.
    bool RawIsUtf8() const;

    std::shared_ptr<const fw::Text> document_;
    XmlSpan keptRaw_;
    // -1 not yet known; nodes of one tree may take their parts on different threads.
    mutable std::atomic<int> rawIsUtf8_{-1};
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t freeBytes_ = 0;
    size_t nextBlock_;
    bool tooLarge_ = false;
    // The tree's number among all trees made (see AllocateShared).
    const uint64_t number_;
    std::mutex lateAllocation_;
    // The nodes made on their own, with the records they were made for: the nodes made for
    // children are reached from these records and ended with the tree.
    struct Standalone {
        ZuXML* node;
        const XmlRecord* record;
    };
    std::vector<Standalone> standalone_;
    // Whether a node made for a record may hold something of its own (see ~XmlTree).
    std::atomic<bool> ownParts_{false};
    const uint64_t passwordsAtStart_ = LazyText::TakenSoFar();
};
