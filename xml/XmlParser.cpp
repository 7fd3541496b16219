#include "xml/XmlParser.h"

#include "xml/XmlBytes.h"
#include "xml/ZuXML.h"

#include <algorithm>
#include <cstring>

namespace {

size_t FindByte(std::string_view s, char c, size_t from) {
    if (from >= s.size()) return std::string_view::npos;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : std::string_view::npos;
}

// Runs store with the bytes as UTF-8: as they are when they are valid UTF-8, else read as
// MacRoman and converted.
template <class Store> void WithUtf8(std::string_view bytes, Store&& store) {
    if (xmlbytes::IsValidUtf8(bytes))
        store(bytes);
    else
        store(std::string_view(xmlbytes::MacRomanToUtf8(bytes)));
}

} // namespace

XmlParser::Token XmlParser::Next(size_t& pos) {
    const size_t len = s_.size();
    for (;;) {
        const size_t ws = pos;
        while (pos < len && xmlbytes::IsXmlWhitespace(s_[pos]))
            ++pos;
        if (pos >= len) return {kNone, s_.substr(std::min(ws, len)), ws};
        if (s_[pos] == '<') {
            Token t = Markup(pos);
            // A comment stays a token only when it ends the text.
            if (t.kind == kComment && pos + 1 < len) continue;
            return t;
        }
        const size_t lt = FindByte(s_, '<', pos + 1);
        const size_t end = lt == std::string_view::npos ? len : lt;
        pos = end;
        return {kTextRun, s_.substr(ws, end - ws), ws};
    }
}

XmlParser::Token XmlParser::Markup(size_t& pos) {
    const size_t len = s_.size();
    Token t;
    t.start = pos;
    ++pos;
    // Takes the bytes up to the next ">" and puts pos on it; without one pos goes to the end.
    auto upToGt = [&](size_t from) {
        const size_t gt = FindByte(s_, '>', from);
        if (gt == std::string_view::npos) {
            pos = len;
            return std::string_view();
        }
        pos = gt;
        return s_.substr(from, gt - from);
    };
    if (pos < len && s_[pos] == '!') {
        ++pos;
        if (pos < len && s_[pos] == '-') {
            std::string_view inside = upToGt(pos);
            t.kind = inside.size() >= 3 ? kComment : kOther;
            if (t.kind == kComment) t.text = inside.size() >= 4 ? inside.substr(2, inside.size() - 4) : "";
        } else if (pos < len && s_[pos] == '[') {
            ++pos;
            const size_t close = s_.find("]]>", pos);
            if (close == std::string_view::npos) {
                pos = len;
                t.kind = kOther;
            } else {
                std::string_view section = s_.substr(pos, close + 2 - pos);
                pos = close + 2;
                const bool cdata = section.size() >= 8 && xmlbytes::StartsWithIgnoreCase(section, "CDATA[");
                t.kind = cdata ? kCData : kOther;
                if (cdata) t.text = section.substr(6, section.size() - 8);
            }
        } else {
            // Other "<!" markup: its bytes from the second after "!" on are read as text.
            t.kind = kOther;
        }
    } else if (pos < len && s_[pos] == '/') {
        ++pos;
        t.kind = kCloseTag;
        t.text = upToGt(pos);
    } else {
        t.kind = kOpenTag;
        t.text = upToGt(pos);
    }
    pos = std::min(pos + 1, len);
    return t;
}

bool XmlParser::NextAttribute(std::string_view& rest, std::string_view& name, std::string_view& value) {
    size_t i = 0;
    while (i < rest.size() && xmlbytes::IsXmlWhitespace(rest[i]))
        ++i;
    rest.remove_prefix(i);
    if (rest.size() < 2) return false;
    const size_t eq = rest.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string_view candidate = rest.substr(0, eq);
    std::string_view after = rest;
    const size_t open = after.find('"');
    if (open != std::string_view::npos) after.remove_prefix(open + 1);
    const size_t close = after.find('"');
    if (close == std::string_view::npos) return false;
    name = candidate;
    value = after.substr(0, close);
    rest = after.substr(close + 1);
    return true;
}

ZuXMLPtr XmlParser::NewNode(int64_t kind, NodeArena* arena) {
    ZuXMLPtr node =
        arena ? std::allocate_shared<ZuXML>(NodeArena::Allocator<ZuXML>(*arena)) : std::make_shared<ZuXML>();
    node->fNodeType = kind;
    return node;
}

ZuXMLPtr XmlParser::MakeElement(std::string_view tagText, std::string_view* restOut, NodeArena* arena) {
    ZuXMLPtr node = NewNode(1, arena);
    const size_t blank = tagText.find(' ');
    auto setTag = [&](std::string_view tag) { node->SetAttributeBytes("Name", tag); };
    if (blank == std::string_view::npos) {
        WithUtf8(tagText, setTag);
        if (restOut) *restOut = tagText;
        return node;
    }
    WithUtf8(tagText.substr(0, blank), setTag);
    std::string_view rest = tagText.substr(blank + 1);
    std::string_view name, value;
    while (NextAttribute(rest, name, value)) {
        std::string decoded;
        if (value.find('&') != std::string_view::npos) {
            decoded = xmlbytes::DecodeAttribute(value);
            value = decoded;
        }
        WithUtf8(name, [&](std::string_view utf8Name) {
            WithUtf8(value,
                     [&](std::string_view utf8Value) { node->SetAttributeBytes(utf8Name, utf8Value); });
        });
    }
    if (restOut) *restOut = rest;
    return node;
}

ZuXMLPtr XmlParser::ReadTag(size_t& pos, std::string_view tagText, int64_t depth) {
    if (!tagText.empty() && tagText.back() == '/')
        return MakeElement(tagText.substr(0, tagText.size() - 1), nullptr, &arena_);
    return Element(pos, tagText, depth);
}

ZuXMLPtr XmlParser::Element(size_t& pos, std::string_view tagText, int64_t depth) {
    ZuXMLPtr node = MakeElement(tagText, nullptr, &arena_);
    if (depth > TXMLNode::kMaxDepth) {
        tooDeep_ = true;
        pos = s_.size();
        return node;
    }
    size_t cdataEnd = std::string_view::npos; // where the last CDATA section ended
    for (;;) {
        const Token t = Next(pos);
        switch (t.kind) {
        case kOpenTag: {
            ZuXMLPtr child = ReadTag(pos, t.text, depth + 1);
            if (tooDeep_) return node;
            node->InsertChildNode(0, std::move(child));
            break;
        }
        case kCData:
            node->fNodeType = 4;
            // Adjacent sections are one value split around a "]]>".
            if (t.start == cdataEnd)
                WithUtf8(t.text, [&](std::string_view bytes) { node->AppendValueBytes(bytes); });
            else
                WithUtf8(t.text, [&](std::string_view bytes) { node->SetValueBytes(bytes); });
            cdataEnd = pos;
            break;
        case kComment: {
            ZuXMLPtr comment = NewNode(3, &arena_);
            WithUtf8(t.text, [&](std::string_view bytes) { comment->SetValueBytes(bytes); });
            node->InsertChildNode(0, std::move(comment));
            break;
        }
        case kTextRun:
            WithUtf8(t.text, [&](std::string_view bytes) { node->SetValueBytes(bytes); });
            break;
        default:
            break;
        }
        if (t.kind == kCloseTag || pos + 1 >= s_.size()) return node;
    }
}

ZuXMLPtr XmlParser::TopElement() {
    size_t pos = 0;
    const Token t = Next(pos);
    if (t.kind != kOpenTag) return nullptr;
    ZuXMLPtr top = ReadTag(pos, t.text, 1);
    return tooDeep_ ? nullptr : top;
}
