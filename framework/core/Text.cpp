// Text: characters of the tagged encoding, conversion, case, trimming, search and fields.
#include "framework/core/Text.h"

#include "framework/core/CaseMap.h"
#include "framework/core/TextCodec.h"
#include "framework/core/TextSearch.h"
#include "framework/core/Utf8.h"

#include <algorithm>

namespace fw {
namespace {

// MacRoman and None hold exactly one character per byte, so lengths and validity need no decoding
// for them.
bool IsSingleByte(Encoding enc) {
    return enc == Encoding::MacRoman || enc == Encoding::None;
}

// The tag of a joined text: equal tags stay; an empty side takes the other's tag;
// raw bytes (None) join under the other's tag; anything else becomes UTF-8.
Encoding JoinedTag(const Text& a, const Text& b) {
    // E.g. MacRoman "a" with UTF-16 "b" gives UTF8; None with UTF-16 gives UTF16; an empty UTF-16
    // text with MacRoman gives MacRoman; an empty right side always keeps the left tag.
    if (a.GetEncoding() == b.GetEncoding() || b.IsEmpty()) return a.GetEncoding();
    if (a.IsEmpty() || a.GetEncoding() == Encoding::None) return b.GetEncoding();
    if (b.GetEncoding() == Encoding::None) return a.GetEncoding();
    return Encoding::UTF8;
}

// Appends the piece's bytes as they belong in a text tagged tag.
void AppendAs(std::string& out, const Text& piece, Encoding tag) {
    // None pieces go in raw even under a UTF-8 or UTF-16 tag. Others go through ToUTF8 for a UTF-8
    // tag, which reads stray UTF-8 bytes as MacRoman, or through ConvertEncoding, where unholdable
    // characters become '?'.
    if (piece.GetEncoding() == tag || piece.GetEncoding() == Encoding::None)
        out += piece.Bytes();
    else if (tag == Encoding::UTF8)
        out += piece.ToUTF8();
    else
        out += piece.ConvertEncoding(tag).Bytes();
}

// Only these four ASCII characters count as blanks for trimming; other Unicode spaces are kept.
bool IsBlank(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n';
}

// Maps every character through fn, keeping those the encoding cannot hold as they were.
template <typename Fn> Text MapChars(const Text& t, Fn fn) {
    std::string out;
    out.reserve(t.Bytes().size());
    const std::string& b = t.Bytes();
    codec::ForEachChar(b, t.GetEncoding(), [&](const codec::Char& c, size_t at) {
        // A character keeps its original bytes when it is invalid, unchanged by fn, or refused by
        // Encode; Encode appends nothing when it refuses, so no partial bytes remain. E.g. a
        // MacRoman letter whose other case has no MacRoman byte stays as it was.
        const uint32_t mapped = c.valid ? fn(c.codePoint) : c.codePoint;
        if (!c.valid || mapped == c.codePoint || !codec::Encode(out, mapped, t.GetEncoding()))
            out.append(b, at, c.length);
        return true;
    });
    return Text(std::move(out), t.GetEncoding());
}

} // namespace

Text Text::Chr(uint32_t codePoint) {
    std::string out;
    // Always written as UTF-8; a surrogate or a value above 0x10FFFF gives "?".
    codec::EncodeOrQuestion(out, codePoint, Encoding::UTF8);
    return Text(std::move(out));
}

Text Text::ConvertEncoding(Encoding enc) const {
    // Same tag, or None on either side, only re-tags the bytes, so converting to or from None
    // never changes them.
    if (enc == enc_ || enc_ == Encoding::None || enc == Encoding::None) return Text(bytes_, enc);
    // UTF-8 targets reuse ToUTF8, with its fast paths and its MacRoman reading of stray UTF-8
    // bytes.
    if (enc == Encoding::UTF8) return Text(ToUTF8(), enc);
    std::string out;
    out.reserve(bytes_.size());
    // Each character is decoded under the source tag and re-encoded, with '?' where the target
    // cannot hold it. Invalid characters go by their decoded code point: U+FFFD for broken UTF-16,
    // the MacRoman reading for stray UTF-8 bytes.
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t) {
        codec::EncodeOrQuestion(out, c.codePoint, enc);
        return true;
    });
    return Text(std::move(out), enc);
}

std::string Text::ToUTF8() && {
    std::string scratch;
    const std::string_view view = Utf8View(scratch);
    // Matching data pointer and size mean Utf8View returned the text's own bytes, which need no
    // conversion and can be moved out; otherwise scratch holds the converted copy.
    if (view.data() == bytes_.data() && view.size() == bytes_.size()) return std::move(bytes_);
    return scratch;
}

std::string Text::ToUTF8() const& {
    switch (enc_) {
    case Encoding::UTF8:
        // Valid UTF-8 comes back as is; invalid UTF-8 falls through to the per-character loop
        // below.
        if (utf8::IsValid(bytes_)) return bytes_;
        break; // stray bytes are read one by one as MacRoman
    case Encoding::MacRoman:
    case Encoding::None:
        // ASCII bytes read the same in MacRoman and UTF-8, so only texts with high bytes go
        // through the MacRoman table.
        return utf8::IsAscii(bytes_) ? bytes_ : utf8::FromMacRoman(bytes_);
    case Encoding::UTF16:
        break;
    }
    std::string out;
    out.reserve(bytes_.size() + bytes_.size() / 2);
    // Only UTF-16 and invalid UTF-8 reach here. A broken UTF-16 unit becomes U+FFFD, and a stray
    // UTF-8 byte becomes its MacRoman character.
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t) {
        codec::EncodeOrQuestion(out, c.codePoint, Encoding::UTF8);
        return true;
    });
    return out;
}

std::string_view Text::Utf8View(std::string& scratch) const {
    // Mirrors the cases where ToUTF8 returns the bytes unchanged: valid UTF-8, or ASCII under
    // MacRoman or None. UTF-16 always needs conversion, even for ASCII, because each unit is two
    // bytes.
    if (enc_ == Encoding::UTF8 ? utf8::IsValid(bytes_) : enc_ != Encoding::UTF16 && utf8::IsAscii(bytes_))
        return bytes_;
    scratch = ToUTF8();
    return scratch;
}

bool Text::IsValid() const {
    if (IsSingleByte(enc_)) return true;
    if (enc_ == Encoding::UTF8) return utf8::IsValid(bytes_);
    bool valid = true;
    // The lambda returns the validity it stores, so the walk stops at the first invalid character.
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t) { return valid = c.valid; });
    return valid;
}

int64_t Text::Length() const {
    // Other tags decode every character, so the cost grows with the text's size.
    if (IsSingleByte(enc_)) return LenB();
    int64_t n = 0;
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char&, size_t) { return ++n, true; });
    return n;
}

Text Text::Mid(int64_t start) const& {
    // A start below 1 counts as 1; a start past the end yields an empty text, because
    // ByteOffsetOfChar then returns the size.
    const size_t from = codec::ByteOffsetOfChar(bytes_, enc_, std::max<int64_t>(start, 1) - 1);
    return Text(bytes_.substr(from), enc_);
}

Text Text::Mid(int64_t start) && {
    const size_t from = codec::ByteOffsetOfChar(bytes_, enc_, std::max<int64_t>(start, 1) - 1);
    // Erasing the prefix in place reuses the buffer instead of building a new string.
    bytes_.erase(0, from);
    return Text(std::move(bytes_), enc_);
}

Text Text::Mid(int64_t start, int64_t count) const {
    // count is measured in characters. E.g. Mid(2, 3) on UTF-8 "héllo" finds byte 1 for the start;
    // then, in the rest "éllo", character 3 starts at byte 4, so the result is "éll".
    if (count <= 0) return Text(std::string(), enc_);
    start = std::max<int64_t>(start, 1) - 1;
    const size_t from = codec::ByteOffsetOfChar(bytes_, enc_, start);
    const std::string_view rest = std::string_view(bytes_).substr(from);
    const size_t length = codec::ByteOffsetOfChar(rest, enc_, count);
    return Text(std::string(rest.substr(0, length)), enc_);
}

Text Text::Left(int64_t count) const {
    return Mid(1, count);
}

Text Text::Right(int64_t count) const {
    if (count <= 0) return Text(std::string(), enc_);
    const int64_t length = Length();
    // E.g. Right(2) of "abcde" is Mid(4), "de"; a count past the length clamps to Mid(1), the
    // whole text.
    return Mid(std::max<int64_t>(length - count, 0) + 1);
}

uint32_t Text::Asc() const {
    // The first character is decoded under the tag, so a MacRoman high byte gives its Unicode code
    // point, not the byte itself.
    return bytes_.empty() ? 0 : codec::Decode(bytes_, 0, enc_).codePoint;
}

int64_t Text::InStr(const Text& find, int64_t start) const {
    search::Match m{};
    search::Options options;
    options.startIndex = std::max<int64_t>(start, 1) - 1;
    // The 1-based start and 0-based match index are converted both ways, leaving 0 free to mean no
    // match.
    return search::FindFirst(*this, find, options, m) ? m.index + 1 : 0;
}

int64_t Text::InStrRev(const Text& find) const {
    int64_t last = 0;
    search::Options options;
    options.foldCase = false;
    options.overlapping = true;
    // A forward scan over every overlapping match keeps the last position. E.g. "aa" in "aaa"
    // matches at 1 and 2, giving 2.
    search::FindAll(*this, find, options, [&](const search::Match& m) { return last = m.index + 1, true; });
    return last;
}

Text Text::MidB(int64_t start) const {
    // The start clamps to 1 through LenB()+1, so a start past the end gives an empty text rather
    // than an out-of-range substr.
    const int64_t from = std::min(std::max<int64_t>(start, 1) - 1, LenB());
    return Text(bytes_.substr(static_cast<size_t>(from)), enc_);
}

Text Text::MidB(int64_t start, int64_t count) const {
    if (count <= 0) return Text(std::string(), enc_);
    const int64_t from = std::min(std::max<int64_t>(start, 1) - 1, LenB());
    // count is clamped to LenB so the cast stays in range; substr itself stops at the end of the
    // bytes.
    return Text(bytes_.substr(static_cast<size_t>(from), static_cast<size_t>(std::min(count, LenB()))), enc_);
}

Text Text::LeftB(int64_t count) const {
    return MidB(1, count);
}

Text Text::RightB(int64_t count) const {
    if (count <= 0) return Text(std::string(), enc_);
    // E.g. RightB(2) of a five-byte text is MidB(4); the cut may fall inside a multi-byte
    // character.
    return MidB(std::max<int64_t>(LenB() - count, 0) + 1);
}

int64_t Text::InStrB(const Text& find, int64_t start) const {
    search::Match m{};
    search::Options options;
    // Byte mode makes both the search and the returned index count bytes.
    options.bytes = true;
    options.startIndex = std::max<int64_t>(start, 1) - 1;
    return search::FindFirst(*this, find, options, m) ? m.index + 1 : 0;
}

Text Text::Upper() const {
    // Maps per code point through MapChars, so characters whose new form the tag cannot hold stay
    // unchanged.
    return MapChars(*this, UpperCaseOf);
}

Text Text::Lower() const {
    return MapChars(*this, LowerCaseOf);
}

Text Text::LTrim() const {
    size_t from = bytes_.size();
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t at) {
        if (IsBlank(c.codePoint)) return true;
        // The cut comes at the first non-blank; if every character is blank, from stays at the
        // size and the result is empty.
        from = at;
        return false;
    });
    return Text(bytes_.substr(from), enc_);
}

Text Text::RTrim() const {
    size_t end = 0;
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t at) {
        // Records the end of the last non-blank seen; all-blank text leaves end at 0.
        if (!IsBlank(c.codePoint)) end = at + c.length;
        return true;
    });
    return Text(bytes_.substr(0, end), enc_);
}

Text Text::Trim() const& {
    // Takes two passes and two copies; the && overload does the same in one pass.
    return LTrim().RTrim();
}

Text Text::Trim() && {
    size_t from = bytes_.size();
    size_t end = 0;
    // One pass finds where the first non-blank starts and where the last one ends.
    codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t at) {
        if (IsBlank(c.codePoint)) return true;
        if (from == bytes_.size()) from = at;
        end = at + c.length;
        return true;
    });
    if (from > end) from = end = 0; // blanks only
    // Erasing the tail first means the front erase moves only the bytes that are kept.
    bytes_.erase(end);
    bytes_.erase(0, from);
    return Text(std::move(bytes_), enc_);
}

namespace {

// Replaces the first or every match; the result carries the tag that joining would give.
Text ReplaceMatches(const Text& text, const Text& find, const Text& with, search::Options options, bool all) {
    // The replacement and the text decide the tag together, as joining them would; the search text
    // does not.
    const Encoding tag = JoinedTag(text, with);
    std::string out;
    size_t done = 0;
    const std::string_view src = text.Bytes();
    auto copyPlain = [&](size_t end) {
        // Each unmatched run is converted into the result's tag before it is appended.
        AppendAs(out, Text(std::string(src.substr(done, end - done)), text.GetEncoding()), tag);
    };
    search::FindAll(text, find, options, [&](const search::Match& m) {
        copyPlain(m.byteStart);
        AppendAs(out, with, tag);
        done = m.byteEnd;
        // Returning false after the first match is what limits Replace to one replacement.
        return all;
    });
    // When nothing matched, the original comes back unchanged, keeping its own tag even if with's
    // tag differs.
    if (done == 0 && out.empty()) return text;
    copyPlain(src.size());
    return Text(std::move(out), tag);
}

} // namespace

Text Text::Replace(const Text& find, const Text& with) const {
    return ReplaceMatches(*this, find, with, search::Options{}, false);
}

Text Text::ReplaceAll(const Text& find, const Text& with) const {
    return ReplaceMatches(*this, find, with, search::Options{}, true);
}

Text Text::ReplaceAllB(const Text& find, const Text& with) const {
    search::Options options;
    options.bytes = true;
    // Byte replacement keeps the text's tag and takes the replacement's bytes as they are.
    std::string out;
    size_t done = 0;
    search::FindAll(*this, find, options, [&](const search::Match& m) {
        out.append(bytes_, done, m.byteStart - done);
        // with's bytes go in raw whatever its tag and are then read under this text's tag.
        out += with.Bytes();
        done = m.byteEnd;
        return true;
    });
    out.append(bytes_, done, std::string::npos);
    return Text(std::move(out), enc_);
}

std::vector<Text> Text::Split(const Text& delimiter) const {
    std::vector<Text> parts;
    // An empty delimiter gives one piece per character, so an empty text gives no pieces.
    if (delimiter.IsEmpty()) {
        codec::ForEachChar(bytes_, enc_, [&](const codec::Char& c, size_t at) {
            parts.emplace_back(bytes_.substr(at, c.length), enc_);
            return true;
        });
        return parts;
    }
    size_t done = 0;
    search::FindAll(*this, delimiter, search::Options{}, [&](const search::Match& m) {
        parts.emplace_back(bytes_.substr(done, m.byteStart - done), enc_);
        done = m.byteEnd;
        return true;
    });
    // The piece after the last match is always added, so n matches give n+1 pieces, and an empty
    // text gives one empty piece.
    parts.emplace_back(bytes_.substr(done), enc_);
    return parts;
}

int64_t Text::CountFields(const Text& delimiter) const {
    // Starts at one and adds one per match. E.g. "a,b,,c" with "," has three matches, so four
    // fields; an empty text counts as one field.
    int64_t n = 1;
    search::FindAll(*this, delimiter, search::Options{}, [&](const search::Match&) { return ++n, true; });
    return n;
}

Text Text::NthField(const Text& delimiter, int64_t n) const {
    if (n < 1) return Text(std::string(), enc_);
    // An empty delimiter makes the whole text the only field.
    if (delimiter.IsEmpty()) return n == 1 ? *this : Text(std::string(), enc_);
    int64_t field = 1;
    size_t from = 0, to = bytes_.size();
    // Only n == 1 needs no match. For larger n, found stays false when there are fewer than n
    // fields, giving an empty text.
    bool found = n == 1;
    search::FindAll(*this, delimiter, search::Options{}, [&](const search::Match& m) {
        // E.g. n=2 in "a,b,c": the first comma raises field to 2 and sets from to 2; the second
        // comma sets to to 3 and stops, giving "b". Without a next match, to stays at the end.
        if (field == n) {
            to = m.byteStart;
            return false;
        }
        if (++field == n) {
            from = m.byteEnd;
            found = true;
        }
        return true;
    });
    return found ? Text(bytes_.substr(from, to - from), enc_) : Text(std::string(), enc_);
}

Text Text::Join(const std::vector<Text>& parts, const Text& delimiter) {
    if (parts.empty()) return Text();
    // The tag follows the joining rule applied left to right over every piece.
    Encoding tag = parts[0].enc_;
    // Until a non-empty piece is seen, the next non-empty piece sets the tag outright, as joining
    // onto an empty text does.
    bool anyText = !parts[0].IsEmpty();
    auto fold = [&](const Text& piece) {
        // Empty pieces, the delimiter included, leave the tag alone, as JoinedTag does for an
        // empty side.
        if (piece.IsEmpty()) return;
        // The one-space text carries the running tag while being non-empty. E.g. UTF8 "a" then
        // MacRoman "b" with an empty delimiter yields UTF8.
        tag = anyText ? JoinedTag(Text(" ", tag), piece) : piece.enc_;
        anyText = true;
    };
    for (size_t i = 1; i < parts.size(); ++i) {
        fold(delimiter);
        fold(parts[i]);
    }
    std::string out;
    // The second pass converts every piece, and the delimiter between each pair, to the folded
    // tag.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) AppendAs(out, delimiter, tag);
        AppendAs(out, parts[i], tag);
    }
    return Text(std::move(out), tag);
}

Text Text::operator+(const Text& other) const {
    Text joined = *this;
    // Reuses += so both operators follow one joining rule.
    joined += other;
    return joined;
}

Text& Text::operator+=(const Text& other) {
    const Encoding tag = JoinedTag(*this, other);
    // Existing bytes are converted only when there are any and they are not None; None bytes are
    // kept raw and re-tagged. E.g. MacRoman "é" += UTF-16 "x" first turns the é into UTF-8.
    if (tag != enc_ && enc_ != Encoding::None && !bytes_.empty()) bytes_ = ConvertEncoding(tag).bytes_;
    enc_ = tag;
    AppendAs(bytes_, other, tag);
    return *this;
}

int Text::Compare(const Text& a, const Text& b) {
    size_t i = 0, j = 0;
    const std::string &x = a.bytes_, &y = b.bytes_;
    while (i < x.size() && j < y.size()) {
        // Each side is decoded under its own tag, so texts with the same letters in different
        // encodings and cases compare equal.
        const codec::Char ca = codec::Decode(x, i, a.enc_), cb = codec::Decode(y, j, b.enc_);
        const uint32_t fa = FoldCase(ca.codePoint), fb = FoldCase(cb.codePoint);
        if (fa != fb) return fa < fb ? -1 : 1;
        i += ca.length;
        j += cb.length;
    }
    // When one side runs out first, the longer text is greater. E.g. "abc" against "AB" gives 1.
    if (i < x.size()) return 1;
    return j < y.size() ? -1 : 0;
}

bool Text::operator==(const Text& other) const {
    // Equal tags and equal bytes are a fast path. Otherwise both go to UTF-8, so None and MacRoman
    // texts with the same bytes are equal.
    if (enc_ == other.enc_ && bytes_ == other.bytes_) return true;
    return ToUTF8() == other.ToUTF8();
}

} // namespace fw
