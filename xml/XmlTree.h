#pragma once
// What one parse makes: the document's bytes, kept as they were read, and the elements found in
// them as compact records. A record's names and values are spans: into the document where the
// bytes can be used as they stand, else into bytes the parse decoded (an entity, adjacent CDATA
// sections joined, MacRoman converted to UTF-8). Records and decoded bytes come from large
// blocks that all go at once with the tree.
//
// The nodes callers see (ZuXML) are made from records when they are first asked for, and keep
// the tree alive while they refer to it.
#include "framework/core/Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct XmlSpan {
    const char* data = nullptr;
    size_t size = 0;
    std::string_view View() const { return {data, size}; }
};

struct XmlRecordAttribute {
    XmlSpan name;
    XmlSpan value;
};

// An element (kind 1, or 4 once it holds a CDATA section) or a comment (kind 3). An element's
// first attribute is its tag, named "Name"; `attributes` holds those after it.
struct XmlRecord {
    XmlSpan tag;
    XmlSpan value;
    XmlRecord* firstChild = nullptr;
    XmlRecord* next = nullptr; // the next sibling
    XmlRecordAttribute* attributes = nullptr;
    uint16_t attributeCount = 0; // after the tag
    uint8_t kind = 0;
    bool hasTag = false;
};

class XmlTree {
  public:
    // The tree keeps the document text for as long as it lives.
    explicit XmlTree(std::shared_ptr<const fw::Text> document);
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    const std::string& Document() const { return document_->Bytes(); }
    const std::shared_ptr<const fw::Text>& DocumentText() const { return document_; }
    // True when every byte of the document is already UTF-8, so no span needs converting.
    bool DocumentIsUtf8() const { return documentIsUtf8_; }

    XmlRecord* NewRecord(uint8_t kind);
    XmlRecordAttribute* NewAttributes(size_t count);
    // A copy of the bytes kept with the tree.
    XmlSpan Keep(std::string_view bytes);
    // Bytes of the document or kept with the tree, as UTF-8: the bytes themselves when they are
    // valid UTF-8, else their MacRoman reading kept with the tree.
    XmlSpan AsUtf8(std::string_view bytes);
    // Any bytes as UTF-8 by the same rule, kept with the tree.
    XmlSpan KeepAsUtf8(std::string_view bytes);

    // Bytes the tree holds besides the document: records, attribute lists, decoded bytes.
    size_t BlockBytes() const { return blockBytes_; }

  private:
    void* Allocate(size_t bytes);

    std::shared_ptr<const fw::Text> document_;
    bool documentIsUtf8_ = false;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t freeBytes_ = 0;
    size_t nextBlock_;
    size_t blockBytes_ = 0;
};
