#include "xml/TreeWriter.h"

#include "xml/ReadBack.h"
#include "xml/XmlBytes.h"
#include "xml/ZuXML.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace xmlwrite {
namespace {

template <size_t N> void CopyWord(char* to, const char* from) {
    char word[N];
    std::memcpy(word, from, N);
    std::memcpy(to, word, N);
}

// Copies the few bytes of most pieces inline, as two words that may overlap.
[[gnu::always_inline]] inline void CopyPiece(char* to, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
        CopyWord<8>(to, from);
        CopyWord<8>(to + n - 8, from + n - 8);
    } else if (n >= 4 && n < 8) {
        CopyWord<4>(to, from);
        CopyWord<4>(to + n - 4, from + n - 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else if (n <= 32) {
        CopyWord<16>(to, from);
        CopyWord<16>(to + n - 16, from + n - 16);
    } else if (n <= 64) {
        CopyWord<32>(to, from);
        CopyWord<32>(to + n - 32, from + n - 32);
    } else {
        std::memcpy(to, from, n);
    }
}

// One walk that puts the bytes into blocks, each twice the size of the one before, joined into
// one text at the end. A second walk to size the text first would reach every node twice, which
// costs more than copying the text once.
class BlockSink {
  public:
    BlockSink() { NewBlock(0); }
    BlockSink(const BlockSink&) = delete;
    BlockSink& operator=(const BlockSink&) = delete;
    template <class Check> bool Plain(Check&& check) { return check(); }
    [[gnu::always_inline]] void Put(std::string_view bytes) {
        const size_t n = bytes.size();
        if (n > static_cast<size_t>(end_ - at_)) [[unlikely]]
            NewBlock(n);
        CopyPiece(at_, bytes.data(), n);
        at_ += n;
    }
    [[gnu::always_inline]] void Put(char c) {
        if (at_ == end_) [[unlikely]]
            NewBlock(1);
        *at_++ = c;
    }
    [[gnu::always_inline]] void Tabs(int64_t count) {
        const auto n = static_cast<size_t>(count);
        if (n > static_cast<size_t>(end_ - at_)) [[unlikely]]
            NewBlock(n);
        // Blocks end in spare bytes, so a few tabs go in as one word of tabs.
        static constexpr char kTabs[kSpare] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                                               '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};
        if (n <= kSpare) [[likely]]
            CopyWord<kSpare>(at_, kTabs);
        else
            std::memset(at_, '\t', n);
        at_ += n;
    }
    std::string Text() {
        Close();
        std::string text;
        text.reserve(total_);
        for (const Block& block : blocks_)
            text.append(block.bytes.get(), block.used);
        return text;
    }

  private:
    static constexpr size_t kSpare = 16;
    static constexpr size_t kFirstBlock = size_t{16} << 10;
    static constexpr size_t kLargestBlock = size_t{4} << 20;
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t used = 0;
    };
    // Counts the bytes of the block being filled.
    void Close() {
        Block& last = blocks_.back();
        last.used = static_cast<size_t>(at_ - last.bytes.get());
        total_ += last.used;
    }
    [[gnu::noinline]] void NewBlock(size_t atLeast) {
        if (!blocks_.empty()) Close();
        const size_t size = std::max(atLeast, nextSize_);
        nextSize_ = std::min(nextSize_ * 2, kLargestBlock);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(size + kSpare), 0});
        at_ = blocks_.back().bytes.get();
        end_ = at_ + size;
    }

    std::vector<Block> blocks_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    size_t total_ = 0;
    size_t nextSize_ = kFirstBlock;
};

// One walk that hands the bytes on in pieces of a fixed buffer, reused: a document written to a
// file never stands in memory whole.
class StreamSink {
  public:
    explicit StreamSink(const PieceOut& out)
        : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {
        at_ = buffer_.get();
        end_ = at_ + kSize;
    }
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;
    template <class Check> bool Plain(Check&& check) { return check(); }
    [[gnu::always_inline]] void Put(std::string_view bytes) {
        if (bytes.size() > static_cast<size_t>(end_ - at_)) [[unlikely]] {
            PutLarge(bytes);
            return;
        }
        CopyPiece(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    [[gnu::always_inline]] void Put(char c) {
        if (at_ == end_) [[unlikely]]
            Flush();
        *at_++ = c;
    }
    [[gnu::always_inline]] void Tabs(int64_t count) {
        for (auto n = static_cast<size_t>(count); n > 0;) {
            if (at_ == end_) Flush();
            const size_t here = std::min(n, static_cast<size_t>(end_ - at_));
            std::memset(at_, '\t', here);
            at_ += here;
            n -= here;
        }
    }
    // Hands on what is left; false when a piece was not taken.
    bool Finish() {
        Flush();
        return ok_;
    }

  private:
    static constexpr size_t kSize = size_t{256} << 10;
    [[gnu::noinline]] void PutLarge(std::string_view bytes) {
        while (!bytes.empty()) {
            if (at_ == end_) Flush();
            const size_t here = std::min(bytes.size(), static_cast<size_t>(end_ - at_));
            std::memcpy(at_, bytes.data(), here);
            at_ += here;
            bytes.remove_prefix(here);
        }
    }
    [[gnu::noinline]] void Flush() {
        if (ok_ && at_ != buffer_.get()) ok_ = out_(buffer_.get(), static_cast<size_t>(at_ - buffer_.get()));
        at_ = buffer_.get();
    }

    const PieceOut& out_;
    std::unique_ptr<char[]> buffer_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    bool ok_ = true;
};

// A pass that writes nothing: it walks the tree to learn whether it would be written.
struct NullSink {
    void Put(std::string_view) {}
    void Put(char) {}
    void Tabs(int64_t) {}
    template <class Check> bool Plain(Check&&) { return true; }
};

// One pass that appends to a growing text.
struct AppendSink {
    std::string& out;
    void Put(std::string_view bytes) { out += bytes; }
    void Put(char c) { out += c; }
    void Tabs(int64_t count) { out.append(static_cast<size_t>(count), '\t'); }
    template <class Check> bool Plain(Check&& check) { return check(); }
    // Room for count more bytes, taken in one allocation.
    void Reserve(size_t count) { out.reserve(out.size() + count); }
};

template <class Sink> void PutEscaped(Sink& out, std::string_view value) {
    size_t start = 0;
    for (size_t hit = xmlbytes::FindEscapedByte(value, 0); hit != std::string_view::npos;
         hit = xmlbytes::FindEscapedByte(value, hit + 1)) {
        out.Put(value.substr(start, hit - start));
        switch (value[hit]) {
        case '&':
            out.Put("&amp;");
            break;
        case '<':
            out.Put("&lt;");
            break;
        case '>':
            out.Put("&gt;");
            break;
        default:
            out.Put("&quot;");
        }
        start = hit + 1;
    }
    out.Put(value.substr(start));
}

// CDATA sections; a "]]>" inside is split across two of them.
template <class Sink> void PutCdata(Sink& out, std::string_view value) {
    xmlbytes::ForEachCdataPiece(value, [&](std::string_view piece) { out.Put(piece); });
}

// A value is written as it is stored unless it would break the markup.
template <class Sink> void PutElementValue(Sink& out, std::string_view value) {
    if (out.Plain([&] { return !xmlbytes::BreaksMarkup(value) || xmlbytes::IsCdataWrapped(value); }))
        out.Put(value);
    else
        PutCdata(out, value);
}

template <class Sink> void PutAttributeValue(Sink& out, std::string_view value) {
    if (out.Plain([&] { return xmlbytes::FindEscapedByte(value, 0) == std::string_view::npos; }))
        out.Put(value);
    else
        PutEscaped(out, value);
}

// Brings the start of a node into the cache ahead of its use.
void Prefetch(const TXMLNode* node) {
    const char* bytes = reinterpret_cast<const char*>(node);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

// Brings a node's own parts into the cache ahead of their use.
void PrefetchParts(const TXMLNode& node) {
    if (const void* parts = node.PartsAddress()) __builtin_prefetch(parts);
}

// One node's parts, from a node or from a record.
struct Parts {
    int64_t kind = 0;
    std::string_view tag;
    std::string_view value;
    bool hasChildList = false;
    // The node has an attribute "Name" (an element without one cannot be written).
    bool hasTag = true;
};

template <class Sink> class Writer {
  public:
    using ChildHook = std::function<std::string(const TXMLNode&, int64_t)>;

    // openLevels: the elements open around the node the writer is given.
    Writer(Sink& out, bool deflated, const ChildHook* hook = nullptr, int64_t openLevels = 0)
        : out_(out), deflated_(deflated), hook_(hook), levels_(openLevels) {}

    // False when the tree holds a part that would not read back as written (nothing more was
    // written after it).
    bool Complete() const { return !refused_; }

    void Node(const TXMLNode& node, int64_t depth) {
        if (const XmlRecord* record = node.Record(); record && !hook_) {
            RecordNode(*node.Tree(), *record, node.fNodeType, depth);
            return;
        }
        std::string value; // for a parsed node's bytes read as MacRoman
        const auto& attributes = node.Attributes();
        const size_t tagAt = TagIndex(attributes);
        const bool hasTag = tagAt < attributes.size();
        const Parts parts{node.fNodeType,
                          hasTag ? std::string_view(attributes[tagAt].value) : std::string_view(),
                          node.ValueView(value), node.HasChildList(), hasTag};
        Element(
            parts, depth,
            [&]() __attribute__((always_inline)) {
                // The tag is written as the element's name wherever "Name" was set.
                for (size_t k = 0; k < attributes.size(); ++k)
                    if (k != tagAt) Attribute(attributes[k].name, attributes[k].value);
            },
            [&](int64_t childDepth) {
                if (hook_) {
                    const int64_t count = node.ChildCount();
                    for (int64_t i = 1; i <= count; ++i)
                        if (ZuXMLPtr child = node.ChildAt(i))
                            PutChildText((*hook_)(*child, childDepth), parts, childDepth);
                    return;
                }
                if (const XmlRecord* record = node.ChildRecord()) {
                    RecordChildren(*node.Tree(), *record, childDepth);
                    return;
                }
                const auto children = node.ChildSpan();
                for (size_t i = 0; i < children.size(); ++i) {
                    const ZuXMLPtr& child = children[i];
                    // Nodes lie apart in memory: ask for the ones after this one, and for the
                    // parts of the next one, while this one is written.
                    if (i + 2 < children.size() && children[i + 2]) Prefetch(children[i + 2].get());
                    if (i + 1 < children.size() && children[i + 1]) PrefetchParts(*children[i + 1]);
                    if (child) Node(*child, childDepth);
                }
            });
    }

  private:
    // A child's text from the hook holds the child's whole subtree: the room for it and for the
    // element's end line is taken at once, so the end line's few bytes do not copy it again.
    void PutChildText(const std::string& text, const Parts& parts, int64_t childDepth) {
        if constexpr (requires { out_.Reserve(size_t{}); })
            out_.Reserve(text.size() + static_cast<size_t>(childDepth) + parts.tag.size() +
                         xmlreadback::kNamedElement.size() + sizeof("</>\r"));
        out_.Put(text);
    }

    void RecordNode(const XmlTree& tree, const XmlRecord& record, int64_t kind, int64_t depth) {
        // Most documents are UTF-8 throughout: then no part needs looking at for converting.
        if (tree.NeedsConverting())
            RecordNode<true>(tree, record, kind, depth);
        else
            RecordNode<false>(tree, record, kind, depth);
    }

    // The children of a record: nodes where they were made (they may have changed), else the
    // records themselves.
    void RecordChildren(const XmlTree& tree, const XmlRecord& record, int64_t depth) {
        if (tree.NeedsConverting())
            RecordChildren<true>(tree, record, depth);
        else
            RecordChildren<false>(tree, record, depth);
    }

    template <bool Converting>
    void RecordChildren(const XmlTree& tree, const XmlRecord& record, int64_t depth) {
        if (const XmlChildNodes made = record.ChildNodes(); made.count > 0) {
            for (size_t i = 0; i < made.count; ++i) {
                const ZuXML& child = made.Nodes()[i];
                if (const XmlRecord* childRecord = child.Record())
                    RecordNode<Converting>(tree, *childRecord, child.fNodeType, depth);
                else
                    Node(child, depth);
            }
            return;
        }
        for (const XmlRecord* child = record.FirstChild(); child; child = child->next)
            RecordNode<Converting>(tree, *child, child->kind, depth);
    }

    template <bool Converting>
    void RecordNode(const XmlTree& tree, const XmlRecord& record, int64_t kind, int64_t depth) {
        std::string tag, value, name, attributeValue; // for bytes read as MacRoman
        auto text = [&](XmlSpan span, std::string& scratch) {
            if constexpr (Converting)
                return tree.Text(span, scratch);
            else
                return span.View();
        };
        const Parts parts{kind, text(record.Tag(), tag), text(record.value, value), record.HasChildren(),
                          record.hasTag};
        Element(
            parts, depth,
            [&]() __attribute__((always_inline)) {
                for (size_t k = 0; k < record.attributeCount; ++k) {
                    const XmlRecordAttribute& a = record.Attributes()[k];
                    Attribute(text(a.Name(), name), text(a.Value(), attributeValue));
                }
            },
            [&](int64_t childDepth) { RecordChildren<Converting>(tree, record, childDepth); });
    }

    [[gnu::always_inline]] void Attribute(std::string_view name, std::string_view value) {
        if (!xmlreadback::AttributeNameReads(name) || !xmlreadback::SpanReads(name.size()) ||
            !xmlreadback::AttributeValueReads(value)) [[unlikely]]
            refused_ = true;
        out_.Put(' ');
        out_.Put(name);
        out_.Put("=\"");
        PutAttributeValue(out_, value);
        out_.Put('"');
    }

    [[gnu::always_inline]] void LineEnd() {
        if (!deflated_) out_.Put('\r');
    }

    [[gnu::always_inline]] void Indent(int64_t depth) {
        if (depth > 0) out_.Tabs(depth);
    }

    // name: the name the element is written under, its tag or, for a tag that cannot stand as
    // an element name, kNamedElement.
    [[gnu::always_inline]] void EndTag(std::string_view name) {
        out_.Put("</");
        out_.Put(name);
        out_.Put('>');
        LineEnd();
    }

    // plain: the tag is the element's name; else it is written in the named form.
    template <class Attributes>
    [[gnu::always_inline]] void StartTag(const Parts& parts, bool plain, int64_t depth,
                                         Attributes& attributes, std::string_view close) {
        Indent(depth);
        out_.Put('<');
        if (plain) [[likely]] {
            out_.Put(parts.tag);
        } else {
            out_.Put(xmlreadback::kNamedElement);
            // The reader takes a "name" attribute as the tag, whatever it holds.
            out_.Put(" name=\"");
            PutAttributeValue(out_, parts.tag);
            out_.Put('"');
        }
        attributes();
        out_.Put(close);
    }

    // The writer's steps are inlined into the node walks, where the compiler keeps the output
    // position in a register.
    template <class Attributes, class Children>
    [[gnu::always_inline]] void Element(const Parts& parts, int64_t depth, Attributes&& attributes,
                                        Children&& children) {
        // A part that would read back as something else (too deep, a name or a comment that
        // changes its meaning) refuses the tree rather than have it written in part, and the
        // walk stops there.
        if (refused_ || !Reads(parts)) [[unlikely]] {
            refused_ = true;
            return;
        }
        if (deflated_) depth = 0;
        const int64_t childDepth = deflated_ ? 0 : depth + 1;
        const bool plain = parts.kind == 3 || xmlreadback::TagIsElementName(parts.tag);
        const std::string_view name = plain ? parts.tag : xmlreadback::kNamedElement;
        switch (parts.kind) {
        case 1:
            if (parts.hasChildList) {
                if (depth <= 0) LineEnd();
                StartTag(parts, plain, depth, attributes, ">");
                LineEnd();
                ++levels_;
                children(childDepth);
                --levels_;
                Indent(depth);
                EndTag(name);
            } else if (parts.value.empty()) {
                StartTag(parts, plain, depth, attributes, "/>");
                LineEnd();
            } else {
                StartTag(parts, plain, depth, attributes, ">");
                PutElementValue(out_, parts.value);
                EndTag(name);
            }
            break;
        case 3:
            out_.Put("<!--");
            out_.Put(parts.value);
            out_.Put("-->");
            break;
        case 4:
            StartTag(parts, plain, depth, attributes, ">");
            LineEnd();
            PutCdata(out_, parts.value);
            LineEnd();
            // Children read after the character data (as a read may give them) keep it.
            if (parts.hasChildList) {
                ++levels_;
                children(childDepth);
                --levels_;
            }
            Indent(depth);
            EndTag(name);
            break;
        default:
            break;
        }
    }

    // The node's own parts follow the reader's rules (its attribute names are checked as they
    // are written).
    [[gnu::always_inline]] bool Reads(const Parts& parts) const {
        switch (parts.kind) {
        case 1:
        case 4: {
            const bool withContent = parts.kind == 4 || parts.hasChildList || !parts.value.empty();
            // A value is written when the element has character data or no child list; one
            // with a line that the file readers expand would not come back.
            const bool valueWritten = parts.kind == 4 || !parts.hasChildList;
            return parts.hasTag && xmlreadback::AttributeValueReads(parts.tag) &&
                   xmlreadback::NestingReads(levels_ + 1, withContent) &&
                   !(valueWritten && xmlreadback::HoldsRepeatLine(parts.value));
        }
        case 3:
            // A comment as the document's top element is skipped by every reader.
            return levels_ > 0 && xmlreadback::CommentReads(parts.value);
        default:
            return true; // not written
        }
    }

    Sink& out_;
    bool deflated_;
    const ChildHook* hook_;
    // The elements open around the one being written.
    int64_t levels_ = 0;
    bool refused_ = false;
};

} // namespace

size_t TagIndex(const AttributeList& attributes) {
    // Nearly always the first attribute, under this very name.
    if (!attributes.empty() && std::string_view(attributes[0].name) == "Name") [[likely]]
        return 0;
    size_t i = 0;
    while (i < attributes.size() && !xmlbytes::EqualsIgnoreCase(attributes[i].name, "Name"))
        ++i;
    return i;
}

std::optional<std::string> TreeText(const TXMLNode& node, int64_t depth, bool deflated) {
    BlockSink sink;
    Writer<BlockSink> writer(sink, deflated);
    writer.Node(node, depth);
    if (!writer.Complete()) return std::nullopt;
    return sink.Text();
}

Streamed StreamTreeText(const TXMLNode& top, bool deflated, const PieceOut& out) {
    StreamSink sink(out);
    Writer<StreamSink> writer(sink, deflated);
    writer.Node(top, -1);
    if (!writer.Complete()) return Streamed::Refused;
    return sink.Finish() ? Streamed::Written : Streamed::OutFailed;
}

bool ReadsBack(const TXMLNode& top) {
    NullSink sink;
    Writer<NullSink> writer(sink, false);
    writer.Node(top, -1);
    return writer.Complete();
}

std::optional<std::string>
NodeTextWithHook(const TXMLNode& node, int64_t depth, bool deflated, int64_t openLevels,
                 const std::function<std::string(const TXMLNode&, int64_t)>& childText) {
    std::string text;
    // The children's texts come from the hook once, so this takes one pass.
    AppendSink sink{text};
    Writer<AppendSink> writer(sink, deflated, &childText, openLevels);
    writer.Node(node, depth);
    if (!writer.Complete()) return std::nullopt;
    return text;
}

} // namespace xmlwrite
