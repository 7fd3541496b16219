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

// Every tree is known by a number of its own, never given twice in a process.
std::atomic<uint64_t> gTreesMade{0};

// A piece of a tree's blocks that one thread takes the nodes it makes from, so that making a node
// takes no lock: the tree's lock is taken once a piece. Pieces grow while the thread keeps to one
// tree. A thread keeps a piece for each of the last few trees it made nodes in, the latest first,
// so that walking trees side by side leaves nothing unused; moving among more leaves at most a
// first piece unused in each.
struct LatePiece {
    uint64_t tree = 0;
    std::byte* free = nullptr;
    size_t freeBytes = 0;
    size_t size = 0;
};
constexpr size_t kPiecesKept = 4;
thread_local LatePiece tLatePieces[kPiecesKept];
constexpr size_t kFirstPiece = 256;
constexpr size_t kLargestPiece = size_t{16} << 10;

// A walk through siblings' records waits for each in turn unless their memory is asked for ahead:
// they lie in the tree's block in document order, each after the one before and its subtree.
// ReadAhead asks for the memory a little way past the record the walk is at.
class ReadAhead {
  public:
    void Past(const void* at) {
        // Addresses as numbers: what lies ahead may be past the block (asking for it is harmless).
        const auto from = reinterpret_cast<uintptr_t>(at);
        if (next_ < from) next_ = from;
        for (; next_ < from + kDistance; next_ += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(next_));
    }

  private:
    static constexpr uintptr_t kLine = 64, kDistance = 1024;
    uintptr_t next_ = 0;
};

} // namespace

XmlTree::XmlTree(std::shared_ptr<const fw::Text> document, bool isUtf8)
    : document_(std::move(document)), rawIsUtf8_(isUtf8 ? 1 : -1),
      number_(gTreesMade.fetch_add(1, std::memory_order_relaxed) + 1) {
    // Records take some tenths of a document's size: start with blocks of that order.
    nextBlock_ = std::clamp(RoundUp(document_->Bytes().size() / 16), kFirstBlock, kLargestBlock);
}

XmlTree::~XmlTree() {
    // A node made for a record holds something of its own only once it took parts, which it
    // tells the tree, or was given a password, which takes a field's memory and so changes the
    // count of every field. Where neither happened in the tree's life, the nodes made for the
    // records' children would free nothing: they are not walked.
    const bool held =
        ownParts_.load(std::memory_order_relaxed) || LazyText::TakenSoFar() != passwordsAtStart_;
    for (const Standalone& made : standalone_) {
        if (held && made.record) EndChildNodes(*made.record);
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
    bytes = RoundUp(bytes);
    LatePiece& piece = tLatePieces[0];
    if (piece.tree != number_ || bytes > piece.freeBytes) [[unlikely]]
        return AllocateInNewPiece(bytes);
    void* at = piece.free;
    piece.free += bytes;
    piece.freeBytes -= bytes;
    return at;
}

void* XmlTree::AllocateInNewPiece(size_t bytes) {
    // The tree's piece comes first (a new one in place of the one used longest ago).
    LatePiece* const pieces = tLatePieces;
    const size_t kept = std::find_if(pieces, pieces + kPiecesKept - 1,
                                     [&](const LatePiece& piece) { return piece.tree == number_; }) -
                        pieces;
    std::rotate(pieces, pieces + kept, pieces + kept + 1);
    LatePiece& piece = pieces[0];
    if (piece.tree == number_ && bytes <= piece.freeBytes) return AllocateShared(bytes);
    std::lock_guard lock(lateAllocation_);
    // A large piece is taken on its own, and the thread's piece stays.
    if (bytes > kLargestPiece / 2) return Allocate(bytes);
    size_t size = piece.tree == number_ ? std::min(piece.size * 2, kLargestPiece) : kFirstPiece;
    while (size < bytes)
        size *= 2;
    auto* free = static_cast<std::byte*>(Allocate(size));
    piece = {number_, free + bytes, size - bytes, size};
    return free;
}

XmlChildNodes XmlTree::ChildNodesOf(const XmlRecord& record) {
    const XmlRecord* first = record.FirstChild();
    // A record without children takes no memory.
    if (!first) return record.ChildNodes();
    // A lone child's node on its own.
    static_assert(sizeof(size_t) % alignof(ZuXML) == 0 && alignof(ZuXML) <= kAlignment);
    if (!first->next) {
        ZuXML* node = new (AllocateShared(sizeof(ZuXML))) ZuXML(*this, first, first->kind);
        record.SetLoneChildNode(node);
        return {node, 1};
    }
    // More nodes in one piece, right after their count. The children are gathered in one walk,
    // their kinds with their links, so that the nodes are made without a second walk through
    // the records; a short list is gathered on the stack.
    struct Child {
        const XmlRecord* record;
        int32_t kind;
    };
    constexpr size_t kOnStack = 32;
    Child onStack[kOnStack];
    std::vector<Child> more;
    size_t count = 0;
    ReadAhead ahead;
    for (const XmlRecord* child = first; child; child = child->next, ++count) {
        ahead.Past(child);
        if (count < kOnStack)
            onStack[count] = {child, child->kind};
        else
            more.push_back({child, child->kind});
    }
    auto* counted = new (AllocateShared(sizeof(size_t) + count * sizeof(ZuXML))) size_t(count);
    ZuXML* nodes = reinterpret_cast<ZuXML*>(counted + 1);
    // Made all at once: the memory is sized before the nodes exist, and the tree ends a run only
    // once it is complete.
    for (size_t i = 0; i < count; ++i) {
        const Child& child = i < kOnStack ? onStack[i] : more[i - kOnStack];
        new (nodes + i) ZuXML(*this, child.record, child.kind);
    }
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
