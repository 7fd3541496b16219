#include "xml/XmlParser.h"

#include "framework/core/TextCodec.h"
#include "framework/core/Utf8.h"
#include "xml/ReadBack.h"
#include "xml/TXMLNode.h"
#include "xml/XmlBytes.h"
#include "xml/XmlReporter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The runs between markup are short: the first bytes are looked at inline, sixteen at a time,
// before the library search takes over.
size_t FindByte(std::string_view s, char c, size_t from) {
    if (from >= s.size()) return std::string_view::npos;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(c);
    for (int block = 0; block < 8 && from + 16 <= s.size(); ++block, from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + from));
        if (const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))
            return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
    if (from >= s.size()) return std::string_view::npos;
#endif
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : std::string_view::npos;
}

// The first byte of the first c, c, ">" at or after from ("]]>", "-->"), npos when there is none.
size_t FindClosing(std::string_view s, char c, size_t from) {
    for (size_t hit = FindByte(s, '>', from); hit != std::string_view::npos; hit = FindByte(s, '>', hit + 1))
        if (hit >= from + 2 && s[hit - 1] == c && s[hit - 2] == c) return hit - 2;
    return std::string_view::npos;
}

// The first a or b at or after from, npos when there is none.
size_t FindEither(std::string_view s, char a, char b, size_t from) {
#ifdef __SSE2__
    const __m128i wantA = _mm_set1_epi8(a), wantB = _mm_set1_epi8(b);
    for (; from + 16 <= s.size(); from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + from));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB));
        if (const int mask = _mm_movemask_epi8(hits))
            return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; from < s.size(); ++from)
        if (s[from] == a || s[from] == b) return from;
    return std::string_view::npos;
}

// The classes of the bytes the tag reader stops at or takes note of: one table look-up a byte
// in place of a chain of comparisons.
enum ByteClass : uint8_t { kSpace = 1, kEquals = 2, kTagEnd = 4, kDoubleQuote = 8, kHighBit = 16 };

constexpr std::array<uint8_t, 256> kByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        classes[c] = (xmlbytes::IsXmlWhitespace(byte) ? kSpace : 0) | (byte == '=' ? kEquals : 0) |
                     (byte == '>' ? kTagEnd : 0) | (byte == '"' ? kDoubleQuote : 0) |
                     (c >= 0x80 ? kHighBit : 0);
    }
    return classes;
}();

inline uint8_t ClassOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

size_t SkipXmlWhitespace(std::string_view s, size_t from) {
    while (from < s.size() && (ClassOf(s[from]) & kSpace))
        ++from;
    return from;
}

// How the reading of one attribute of a tag ended.
struct AttributeRead {
    enum How { Taken, Ended, Stopped };
    How how;
    size_t start; // the first byte after the white space before it
    size_t next;  // Taken: after the closing quote; Ended: the ">" or the text's end; Stopped: the "="
    // Taken: the classes of the name's bytes together (kHighBit, kDoubleQuote), and whether the
    // value holds a "&" (references to decode).
    uint8_t nameClasses = 0;
    bool reference = false;
};

// One attribute of a tag from pos: white space, a name up to "=" (white space before the "="
// no part of it), white space, and a value in the double or single quote that opens it, up to
// the same quote again, whatever it holds (">" and line breaks included). Ended when a ">" or
// the text's end comes before any "=" (what stands before it is no attribute); Stopped when the
// name is empty, or the value has no quotes or no closing quote: the attributes read no further.
[[gnu::always_inline]] inline AttributeRead ReadAttribute(std::string_view s, size_t pos,
                                                          std::string_view& name, std::string_view& value) {
    pos = SkipXmlWhitespace(s, pos);
    // Names are short: the bytes up to "=" or ">" are classed one by one, which also tells what
    // the name holds without a second look.
    uint8_t nameClasses = 0;
    size_t eq = pos;
    for (uint8_t c; eq < s.size() && !((c = ClassOf(s[eq])) & (kEquals | kTagEnd)); ++eq)
        nameClasses |= c;
    if (eq >= s.size()) return {AttributeRead::Ended, pos, s.size()};
    if (s[eq] == '>') return {AttributeRead::Ended, pos, eq};
    if (eq == pos) return {AttributeRead::Stopped, pos, eq};
    const size_t open = SkipXmlWhitespace(s, eq + 1);
    if (open >= s.size() || (s[open] != '"' && s[open] != '\'')) return {AttributeRead::Stopped, pos, eq};
    // The value up to the same quote again, a "&" on the way noted.
    size_t close = FindEither(s, s[open], '&', open + 1);
    const bool reference = close != std::string_view::npos && s[close] == '&';
    if (reference) close = FindByte(s, s[open], close + 1);
    if (close == std::string_view::npos) return {AttributeRead::Stopped, pos, eq};
    size_t nameEnd = eq;
    while (ClassOf(s[nameEnd - 1]) & kSpace)
        --nameEnd;
    name = s.substr(pos, nameEnd - pos);
    value = s.substr(open + 1, close - open - 1);
    return {AttributeRead::Taken, pos, close + 1, nameClasses, reference};
}

// Where the attributes of a tag stopped reading, and the tag's end ("unread" and "end" below):
// two offsets, handed back in registers.
struct AttributesRead {
    size_t unread;
    size_t end;
};

// The attributes of a tag after its name, from pos (ReadAttribute), each handed to take as it is
// read. Out of line: a tag without attributes, and the element reader around it, keep their
// registers to themselves.
template <class Take>
[[gnu::noinline]] AttributesRead ReadAttributes(std::string_view s, size_t pos, Take& take) {
    for (;;) {
        std::string_view name, value;
        const AttributeRead read = ReadAttribute(s, pos, name, value);
        if (read.how == AttributeRead::Taken) {
            take(name, value, read.nameClasses, read.reference);
            pos = read.next;
            continue;
        }
        return {read.start, read.how == AttributeRead::Ended
                                ? read.next
                                : std::min(FindByte(s, '>', read.next), s.size())};
    }
}

// What the reading of a tag found besides its attributes.
struct TagRead {
    std::string_view name;
    size_t end = 0;           // the tag's ">", or the text's end when it has none
    size_t unread = 0;        // where the attributes stopped reading (the name's start when none follow)
    bool closed = false;      // a ">" ends the tag
    bool selfClosing = false; // a "/" stands right before the ">"
    bool lost = false;        // something other than white space stands where the attributes stopped
};

// The one reader of a tag, whose text starts at from (after its "<"): the name runs to the first
// white space or ">"; after white space come attributes (ReadAttribute), each handed to take as
// it is read; the tag ends at the ">" after the last of them, or, where they stopped reading, at
// the first ">" after that. A "/" right before the ">" makes the tag self-closing and is no part
// of its name or attributes. So the tag's end and what is read as its name and attributes come
// from one pass and cannot disagree.
template <class Take>
[[gnu::always_inline]] inline TagRead ReadTagText(std::string_view s, size_t from, Take&& take) {
    TagRead tag;
    size_t nameEnd = from;
    while (nameEnd < s.size() && !(ClassOf(s[nameEnd]) & (kSpace | kTagEnd)))
        ++nameEnd;
    tag.end = nameEnd;
    tag.unread = from;
    const bool attributes = nameEnd < s.size() && s[nameEnd] != '>';
    if (attributes) {
        const AttributesRead read = ReadAttributes(s, nameEnd, take);
        tag.unread = read.unread;
        tag.end = read.end;
    }
    tag.closed = tag.end < s.size();
    tag.selfClosing = tag.closed && tag.end > from && s[tag.end - 1] == '/';
    const size_t last = tag.selfClosing ? tag.end - 1 : tag.end; // the end of the name or what is left
    tag.name = s.substr(from, std::min(nameEnd, last) - from);
    // A processing instruction's "?" before its ">" closes it, and is no attribute left unread.
    const size_t unreadEnd =
        from < s.size() && s[from] == '?' && last > tag.unread && s[last - 1] == '?' ? last - 1 : last;
    tag.lost =
        attributes && SkipXmlWhitespace(s.substr(0, unreadEnd), std::min(tag.unread, unreadEnd)) < unreadEnd;
    return tag;
}

// The token readers are inlined into the element reader, so its tokens stay in registers.
[[gnu::always_inline]] inline XmlParser::Token MarkupIn(std::string_view s, size_t& pos);

// skipped receives the offset of the first comment skipped, when it is still npos.
[[gnu::always_inline]] inline XmlParser::Token NextIn(std::string_view s, size_t& pos, size_t& skipped) {
    using enum XmlParser::Kind;
    const size_t len = s.size();
    for (;;) {
        const size_t ws = pos;
        pos = SkipXmlWhitespace(s, pos);
        if (pos >= len) return {kNone, s.substr(std::min(ws, len)), ws};
        if (s[pos] == '<') {
            XmlParser::Token t = MarkupIn(s, pos);
            // A comment stays a token only when it ends the text.
            if (t.kind == kComment && pos + 1 < len) {
                if (skipped == std::string_view::npos) skipped = t.start;
                continue;
            }
            return t;
        }
        const size_t lt = FindByte(s, '<', pos + 1);
        const size_t end = lt == std::string_view::npos ? len : lt;
        pos = end;
        return {kTextRun, s.substr(ws, end - ws), ws};
    }
}

[[gnu::always_inline]] inline XmlParser::Token MarkupIn(std::string_view s, size_t& pos) {
    using enum XmlParser::Kind;
    const size_t len = s.size();
    XmlParser::Token t;
    t.start = pos;
    ++pos;
    // Takes the bytes up to the next ">" and puts pos on it; without one pos goes to the end.
    auto upToGt = [&](size_t from) {
        const size_t gt = FindByte(s, '>', from);
        if (gt == std::string_view::npos) {
            pos = len;
            return std::string_view();
        }
        pos = gt;
        return s.substr(from, gt - from);
    };
    if (pos < len && s[pos] == '!') {
        ++pos;
        if (pos + 1 < len && s[pos] == '-' && s[pos + 1] == '-') {
            // A comment runs to the first "-->", whatever it holds; one without it runs to the
            // end of the text.
            const size_t body = pos + 2;
            const size_t end = FindClosing(s, '-', body);
            t.kind = kComment;
            if (end == std::string_view::npos) {
                t.text = s.substr(body);
                t.cut = true;
                pos = len;
            } else {
                t.text = s.substr(body, end - body);
                pos = end + 2;
            }
        } else if (pos < len && s[pos] == '-') {
            // "<!-" without a second "-": up to the next ">", as before.
            std::string_view inside = upToGt(pos);
            t.kind = inside.size() >= 3 ? kComment : kOther;
            if (t.kind == kComment) t.text = inside.size() >= 4 ? inside.substr(2, inside.size() - 4) : "";
        } else if (pos < len && s[pos] == '[') {
            ++pos;
            const size_t close = FindClosing(s, ']', pos);
            if (close == std::string_view::npos) {
                pos = len;
                t.kind = kOther;
            } else {
                std::string_view section = s.substr(pos, close + 2 - pos);
                pos = close + 2;
                const bool cdata = section.size() >= 8 && xmlbytes::StartsWithIgnoreCase(section, "CDATA[");
                t.kind = cdata ? kCData : kOther;
                if (cdata) t.text = section.substr(6, section.size() - 8);
            }
        } else {
            // Other "<!" markup: its bytes from the second after "!" on are read as text.
            t.kind = kOther;
        }
    } else if (pos < len && s[pos] == '/') {
        ++pos;
        t.kind = kCloseTag;
        t.text = upToGt(pos);
        // A closing tag without its ">" closes nothing: the text was cut inside it.
        t.cut = pos >= len;
    } else {
        // An opening tag: the tag reader reads it from here (ReadTagText), pos on its "<".
        t.kind = kOpenTag;
        pos = t.start;
        return t;
    }
    pos = std::min(pos + 1, len);
    return t;
}

// The token of an opening tag, its text read by the tag reader; pos goes past its ">", or to
// the end when the text ends inside it.
XmlParser::Token TagToken(std::string_view s, XmlParser::Token t, size_t& pos) {
    const TagRead tag = ReadTagText(s, t.start + 1, [](std::string_view, std::string_view, uint8_t, bool) {});
    if (tag.closed) t.text = s.substr(t.start + 1, tag.end - t.start - 1);
    pos = std::min(tag.end + 1, s.size());
    return t;
}

} // namespace

XmlParser::Token XmlParser::Next(size_t& pos) {
    size_t skipped = std::string_view::npos;
    const Token t = NextIn(s_, pos, skipped);
    return t.kind == kOpenTag ? TagToken(s_, t, pos) : t;
}

const char* XmlParser::LossWords(Loss loss) {
    switch (loss) {
    case Loss::Attribute:
        return "an attribute whose value is not in quotes or has no closing quote";
    case Loss::TooManyAttributes:
        return "attributes past the most an element keeps";
    case Loss::OpenTag:
        return "a tag that the document ends inside";
    case Loss::OpenComment:
        return "the rest of the document, after a comment that has no closing \"-->\"";
    case Loss::Comment:
        return "a comment inside an element";
    case Loss::MixedText:
        return "a piece of text beside other text of the same element (only the last piece is kept)";
    case Loss::Instruction:
        return "a processing instruction inside an element (it is read as an element that holds nothing)";
    case Loss::Markup:
        return "markup inside an element that is no element, text, character data or comment (it "
               "begins with \"<!\")";
    case Loss::BeforeTop:
        return "the whole document: before its first element stands text, a closing tag, character "
               "data or other \"<!\" markup, and nothing after it is read";
    case Loss::RepeatedAttribute:
        return "an attribute whose name the same tag gives twice, letter case ignored (only the later "
               "value is kept)";
    case Loss::Cut:
        return "the end of the elements the document ends inside";
    default:
        return "";
    }
}

const char* XmlParser::RefusalWords(Refusal refusal) {
    switch (refusal) {
    case Refusal::TooDeep:
        return "its elements nest more than 1,000 levels deep";
    case Refusal::AttributeName:
        return "an attribute name would not be written back as itself (empty, or holding '\"', "
               "\"=\" or \">\", or \"Name\")";
    default:
        return "";
    }
}

XmlParser::Token XmlParser::Markup(size_t& pos) {
    const Token t = MarkupIn(s_, pos);
    return t.kind == kOpenTag ? TagToken(s_, t, pos) : t;
}

bool XmlParser::NextAttribute(std::string_view& rest, std::string_view& name, std::string_view& value) {
    // A value without its quotes is no value, and the reading stops there rather than take
    // another attribute's value for it.
    const AttributeRead read = ReadAttribute(rest, 0, name, value);
    rest.remove_prefix(read.how == AttributeRead::Taken ? read.next : read.start);
    return read.how == AttributeRead::Taken;
}

namespace {

// Bytes of the document, converted only when they are used.
XmlSpan Raw(std::string_view bytes) {
    return {bytes.data(), bytes.size()};
}

// Sets an attribute the way a node does: a name already there (letter case ignored, the tag's
// "Name" included) takes the new value; a new name is appended while there is room.
class AttributeCollector {
  public:
    AttributeCollector(bool& overflowReported, bool exactNames)
        : overflowReported_(&overflowReported), exactNames_(exactNames) {}

    // The tag reader tells the classes of the name's bytes (see ByteClass).
    void Set(XmlSpan name, XmlSpan value, uint8_t nameClasses) {
        const bool ascii = !(nameClasses & kHighBit);
        if (xmlreadback::IsNamed(name.View(), ascii, "Name")) {
            repeated_ = repeated_ || named_;
            tag_ = value;
            named_ = true;
            return;
        }
        for (size_t i = 0; i < count_; ++i) {
            const std::string_view known = Items()[i].name.View();
            if (exactNames_ ? known == name.View()
                            : xmlreadback::IsNamed(name.View(), ascii && asciiNames_[i], known)) {
                Items()[i].value = value;
                repeated_ = true;
                return;
            }
        }
        if (static_cast<int64_t>(count_) + 1 >= TXMLNode::kMaxAttributes) {
            overflowed_ = true;
            return;
        }
        asciiNames_[count_] = ascii;
        // A name the tag reader takes holds no "=" or ">" and neither begins nor ends with white
        // space, and "Name" was taken above: only a '"' in it can break the rule.
        namesRead_ =
            namesRead_ && (!(nameClasses & kDoubleQuote) || xmlreadback::AttributeNameReads(name.View()));
        new (&Items()[count_++]) XmlAttributeSpans{name, value};
    }

    // Every attribute name kept reads back as itself (see xmlreadback::AttributeNameReads).
    bool NamesRead() const { return namesRead_; }

    // The element's record, with its tag (the tag's name unless a "Name" attribute gave
    // another) and its attributes. Attributes past the most kept are said here, once the tag
    // is known to make an element.
    XmlRecord* Record(XmlTree& tree, XmlSpan name) const {
        if (overflowed_) [[unlikely]] {
            // One message for the whole read: a document cannot hold the reader in message boxes.
            if (!*overflowReported_) xmlbytes::ReportError("Exceeded MaxAttribute for XMLNode");
            *overflowReported_ = true;
        }
        XmlRecord* record = tree.NewRecord(1, {Items(), count_});
        record->hasTag = true;
        tree.SetTag(*record, named_ ? tag_ : name);
        return record;
    }

    // A name was given twice (letter case ignored unless names are exact): one value is lost.
    bool Repeated() const { return repeated_; }

  private:
    XmlSpan tag_;
    bool named_ = false;
    bool repeated_ = false;
    bool overflowed_ = false;
    bool namesRead_ = true;
    bool* overflowReported_;
    bool exactNames_;
    // The attributes after the tag; only those set are made (most tags have none).
    XmlAttributeSpans* Items() { return std::launder(reinterpret_cast<XmlAttributeSpans*>(storage_)); }
    const XmlAttributeSpans* Items() const {
        return std::launder(reinterpret_cast<const XmlAttributeSpans*>(storage_));
    }
    alignas(XmlAttributeSpans) unsigned char storage_[sizeof(XmlAttributeSpans) * TXMLNode::kMaxAttributes];
    bool asciiNames_[TXMLNode::kMaxAttributes];
    size_t count_ = 0;
};

// Reads the tag whose text starts at from with the tag reader, its attributes into the
// collector, decoded where they hold references.
[[gnu::always_inline]] inline TagRead ReadTagInto(XmlTree& tree, std::string_view s, size_t from,
                                                  AttributeCollector& attributes) {
    return ReadTagText(
        s, from, [&](std::string_view name, std::string_view value, uint8_t nameClasses, bool reference) {
            // Names compare by their UTF-8 reading however they are stored.
            attributes.Set(Raw(name),
                           reference ? tree.KeepAsUtf8(xmlbytes::DecodeAttribute(value)) : Raw(value),
                           nameClasses);
        });
}

// What reading an opening tag made: the record, with what the attributes' reading noted; no
// record when the text ends inside the tag.
struct OpeningTag {
    TagRead tag;
    XmlRecord* record = nullptr;
    bool repeated = false;  // a name was given twice
    bool namesRead = false; // every attribute name kept reads back as itself
};

// Reads the opening tag whose text starts at from into a record. Inlined with the tag reader:
// what they find stays in registers rather than make a round trip through returned structs
// (nested elements take no frames of their own, so the collector's room is taken once).
[[gnu::always_inline]] inline OpeningTag ReadOpeningTag(XmlTree& tree, std::string_view s, size_t from,
                                                        bool& overflowReported, bool exactNames) {
    AttributeCollector attributes(overflowReported, exactNames);
    OpeningTag opening;
    opening.tag = ReadTagInto(tree, s, from, attributes);
    if (!opening.tag.closed) return opening;
    opening.record = attributes.Record(tree, Raw(opening.tag.name));
    opening.repeated = attributes.Repeated();
    opening.namesRead = attributes.NamesRead();
    return opening;
}

} // namespace

XmlRecord* XmlParser::MakeElement(XmlTree& tree, std::string_view tagText, std::string_view* restOut,
                                  bool* overflowReported, bool exactNames, bool* lostAttribute) {
    bool reportedHere = false; // a tag split on its own is a read of its own
    AttributeCollector attributes(overflowReported ? *overflowReported : reportedHere, exactNames);
    const TagRead tag = ReadTagInto(tree, tagText, 0, attributes);
    XmlRecord* record = attributes.Record(tree, Raw(tag.name));
    if (lostAttribute && (tag.lost || attributes.Repeated())) *lostAttribute = true;
    if (restOut) *restOut = tagText.substr(tag.unread);
    return record;
}

void XmlParser::Refuse(size_t start, size_t& pos, Refusal why) {
    refusedAt_ = start;
    refusedWhy_ = why;
    pos = s_.size();
}

XmlRecord* XmlParser::NamedElement(XmlRecord* record, size_t start, size_t& pos) {
    // Names are checked on the document's bytes: the bytes the rules look at are ASCII, which
    // reads the same in every encoding the reader converts from. Any tag reads: the writers put
    // one that cannot stand as an element name into a "name" attribute.
    bool reads = true;
    for (size_t k = 0; reads && k < record->attributeCount; ++k)
        reads = xmlreadback::AttributeNameReads(record->Attributes()[k].Name().View());
    if (reads) return record;
    Refuse(start, pos, Refusal::AttributeName);
    return nullptr;
}

XmlRecord* XmlParser::Instruction(size_t& pos, size_t start) {
    Lose(Loss::Instruction, start);
    const size_t end = s_.find("?>", start + 2);
    if (end == std::string_view::npos) {
        openInstructionAt_ = start;
        pos = s_.size();
        return nullptr;
    }
    pos = end + 2;
    // Its text up to the "?" reads as a tag would: the target is the name.
    XmlRecord* record =
        MakeElement(*tree_, s_.substr(start + 1, end - start - 1), nullptr, &overflowReported_, exactNames_);
    return NamedElement(record, start, pos);
}

[[gnu::always_inline]] inline XmlRecord* XmlParser::OpenElement(size_t& pos, size_t start, int64_t depth,
                                                                bool& hasContent, bool& instruction) {
    hasContent = false;
    if (depth > 1 && start + 1 < s_.size() && s_[start + 1] == '?') [[unlikely]]
        return Instruction(pos, start);
    const bool overflowBefore = overflowReported_;
    const OpeningTag opening = ReadOpeningTag(*tree_, s_, start + 1, overflowReported_, exactNames_);
    const TagRead& tag = opening.tag;
    if (!tag.closed) [[unlikely]] {
        // A text that ends inside a tag ends the read there.
        Lose(Loss::OpenTag, start);
        pos = s_.size();
        return nullptr;
    }
    pos = tag.end + 1;
    XmlRecord* record = opening.record;
    if (tag.lost) [[unlikely]]
        Lose(Loss::Attribute, start);
    if (opening.repeated) [[unlikely]]
        Lose(Loss::RepeatedAttribute, start);
    if (overflowReported_ != overflowBefore) [[unlikely]]
        Lose(Loss::TooManyAttributes, start);
    // The names were checked as they were collected; a record whose names did not all fit is
    // looked through again, so the refusal is the same.
    const bool namesRead = opening.namesRead && !tree_->TooLarge();
    if (tag.selfClosing) return namesRead ? record : NamedElement(record, start, pos);
    if (!xmlreadback::NestingReads(depth, true)) {
        Refuse(start, pos, Refusal::TooDeep);
        return nullptr;
    }
    XmlRecord* node = namesRead ? record : NamedElement(record, start, pos);
    hasContent = node != nullptr;
    instruction = tag.name.starts_with('?');
    return node;
}

XmlRecord* XmlParser::ReadTag(size_t& pos, size_t start, int64_t depth) {
    bool hasContent = false, instruction = false;
    XmlRecord* node = OpenElement(pos, start, depth, hasContent, instruction);
    return !hasContent || Content(pos, *node, depth, instruction) ? node : nullptr;
}

XmlRecord* XmlParser::Element(size_t& pos, std::string_view tagText, int64_t depth) {
    bool lostAttribute = false;
    XmlRecord* node = MakeElement(*tree_, tagText, nullptr, &overflowReported_, exactNames_, &lostAttribute);
    if (lostAttribute) Lose(Loss::Attribute, pos);
    Content(pos, *node, depth, tagText.starts_with('?'));
    return node;
}

namespace {

// A value of a UTF-8 document never holds part of a character. The markup reader counts in
// bytes: the byte it steps over after a bare "<!" may start a character, so the text after it
// may begin inside one, and the two bytes a comment loses at either end may cut one. Such
// pieces are dropped with the character they belong to. (In a document that is not UTF-8
// every byte is a character of its own, and nothing is dropped.)
std::string_view WholeCharacters(std::string_view text) {
    while (!text.empty() && fw::codec::IsUtf8Continuation(text.front()))
        text.remove_prefix(1);
    if (!text.empty()) {
        const size_t last = fw::codec::Utf8CharStart(text, text.size() - 1);
        if (!fw::utf8::IsValid(text.substr(last))) text = text.substr(0, last);
    }
    return text;
}

bool StartsInsideCharacter(std::string_view text) {
    return !text.empty() && fw::codec::IsUtf8Continuation(text.front());
}

bool EndsOutsideAscii(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80;
}

} // namespace

void XmlParser::KeepRun(ContentState& state) {
    state.node->value = tree_->Keep(run_);
    run_.clear();
}

void XmlParser::CDataSection(const Token& t, size_t pos, bool runGoesOn, ContentState& state) {
    XmlRecord& node = *state.node;
    node.kind = 4;
    if (runGoesOn) {
        if (run_.empty()) run_.assign(tree_->Text(node.value, scratch_));
        run_.append(tree_->Text(Raw(t.text), scratch_));
    } else {
        if (node.value.size != 0) Lose(Loss::MixedText, t.start);
        node.value = Raw(t.text);
    }
    state.cdataEnd = pos;
}

void XmlParser::CommentIn(const Token& t, ContentState& state) {
    // A comment kept must be one the writers can write again.
    if (t.cut || !xmlreadback::CommentReads(t.text)) {
        Lose(t.cut ? Loss::OpenComment : Loss::Comment, t.start);
        return;
    }
    XmlRecord* comment = tree_->NewRecord(3);
    const bool mayCut = StartsInsideCharacter(t.text) || EndsOutsideAscii(t.text);
    comment->value = Raw(mayCut && !tree_->NeedsConverting() ? WholeCharacters(t.text) : t.text);
    state.Append(comment);
}

void XmlParser::TextRunIn(const Token& t, size_t pos, ContentState& state) {
    // A run ends at a "<" or at the document's end, so only its start can cut a character.
    std::string_view text = t.text;
    if (StartsInsideCharacter(text) && !tree_->NeedsConverting()) {
        text = WholeCharacters(text);
        // The rest reads as it would after a one-byte character: blanks up to the next markup or
        // the end are no run, and the value read so far stays.
        if (std::all_of(text.begin(), text.end(), xmlbytes::IsXmlWhitespace)) return;
    }
    // A run the text ends in may be cut short: it is no value (EndsOpen says so).
    if (pos >= s_.size() && !state.instruction) return;
    if (state.node->value.size != 0) Lose(Loss::MixedText, t.start);
    state.node->value = Raw(text);
}

void XmlParser::EndsOpen(const XmlRecord& node) {
    Lose(Loss::Cut, s_.size());
    openAtEnd_.push_back(&node);
}

bool XmlParser::Content(size_t& posOut, XmlRecord& node, int64_t depth, bool instruction) {
    // Read from a copy, handed back at the end, which the loop may keep in a register.
    size_t pos = posOut;
    open_.clear();
    open_.push_back({&node, depth, instruction});
    size_t skipped = std::string_view::npos;
    for (;;) {
        ContentState& state = open_.back();
        const Token t = NextIn(s_, pos, skipped);
        if (skipped != std::string_view::npos) [[unlikely]] {
            Lose(Loss::Comment, skipped);
            skipped = std::string_view::npos;
        }
        const bool runGoesOn = t.kind == kCData && t.start == state.cdataEnd;
        if (!runGoesOn) EndRun(state);
        switch (t.kind) {
        case kOpenTag: {
            bool hasContent = false, childInstruction = false;
            XmlRecord* child = OpenElement(pos, t.start, state.depth + 1, hasContent, childInstruction);
            // Without a child, either the read was refused or the text ends inside the tag.
            if (!child && refusedAt_ != std::string_view::npos) {
                posOut = pos;
                return false;
            }
            if (hasContent) {
                // Its content is read next; it joins its parent once it is closed.
                open_.push_back({child, state.depth + 1, childInstruction});
                continue;
            }
            if (child) state.Append(child);
            break;
        }
        case kCData:
            CDataSection(t, pos, runGoesOn, state);
            break;
        case kComment:
            CommentIn(t, state);
            break;
        case kTextRun:
            TextRunIn(t, pos, state);
            break;
        case kOther:
            Lose(Loss::Markup, t.start);
            break;
        default:
            break;
        }
        // The last byte of the text is read as any other (a one-byte text, a "<" the text ends
        // in), so that nothing after the last token is dropped without a word. An element closed
        // joins its parent, which goes on as after any child (the end may close it too).
        for (bool closed = t.kind == kCloseTag && !t.cut; closed || pos >= s_.size(); closed = false) {
            ContentState& done = open_.back();
            EndRun(done);
            // A processing instruction read as an element has no closing tag: the end closes it.
            if (!closed && !done.instruction) EndsOpen(*done.node);
            XmlRecord* element = done.node;
            open_.pop_back();
            if (open_.empty()) {
                posOut = pos;
                return true;
            }
            open_.back().Append(element);
        }
    }
}

std::string XmlParser::OpenAtEnd() const {
    constexpr size_t kMostShown = 6, kLongestName = 60;
    std::string words, scratch;
    const size_t count = openAtEnd_.size();
    for (size_t i = 0; i < count; ++i) {
        // Outermost first; a long chain shows its three outermost and three innermost.
        if (count > kMostShown && i == kMostShown / 2) {
            words += ", \u2026 (" + std::to_string(count - kMostShown) + " more)";
            i = count - kMostShown / 2;
        }
        std::string_view name = tree_->Text(openAtEnd_[count - 1 - i]->Tag(), scratch);
        const bool longName = name.size() > kLongestName;
        if (longName) name = name.substr(0, fw::codec::Utf8CharStart(name, kLongestName));
        words += (i == 0 ? "<" : ", <") + std::string(name) + (longName ? "\u2026>" : ">");
    }
    return words;
}

XmlRecord* XmlParser::TopElement() {
    size_t pos = xmlbytes::ByteOrderMarkSize(s_);
    size_t skipped = std::string_view::npos; // comments before the top element are no loss
    const Token t = NextIn(s_, pos, skipped);
    if (t.kind == kComment && t.cut) Lose(Loss::OpenComment, t.start);
    // Text or markup other than a comment before the first element ends the read: said, as
    // everything after it is left out.
    if (t.kind == kTextRun || t.kind == kCloseTag || t.kind == kCData || t.kind == kOther)
        Lose(Loss::BeforeTop, t.start);
    if (t.kind != kOpenTag) return nullptr;
    XmlRecord* top = ReadTag(pos, t.start, 1);
    if (top) topEnd_ = pos;
    return tree_->TooLarge() ? nullptr : top;
}
