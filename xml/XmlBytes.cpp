/*
 * Byte-level text helpers for the XML library: conversion of tagged texts to UTF-8,
 * case-insensitive comparison and search, escaping and decoding of attribute entities, and CDATA
 * wrapping. The byte searches share FindAnyOf, which with SSE2 tests sixteen bytes at a time for
 * up to four wanted bytes and finishes with a plain byte loop. FindEscapedByte, FindXmlWhitespace,
 * HasSpecialCharacters and BreaksMarkup are fixed byte sets over it. Comparisons stay in a byte
 * loop while the texts are 7-bit, and only non-ASCII texts go to the folding comparison of
 * fw::Text. No state is kept between calls.
 */
#include "xml/XmlBytes.h"

#include "framework/core/TextCodec.h"
#include "framework/core/Utf8.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xmlbytes {

// A UTF-8-tagged text whose bytes are not valid UTF-8 is read as MacRoman instead.
std::string ToUtf8(const fw::Text& text) {
    switch (text.GetEncoding()) {
    case fw::Encoding::UTF8:
        return fw::utf8::IsValid(text.Bytes()) ? text.Bytes() : fw::utf8::FromMacRoman(text.Bytes());
    case fw::Encoding::None:
        return fw::utf8::AsUtf8(text.Bytes());
    case fw::Encoding::MacRoman:
        return fw::utf8::FromMacRoman(text.Bytes());
    default:
        return text.ToUTF8();
    }
}

// Unlike ToUtf8, UTF-8 and untagged bytes pass through unchanged whether they are valid or not,
// and so do the bytes of any encoding other than MacRoman and UTF-16.
std::string ContentBytes(const fw::Text& text) {
    switch (text.GetEncoding()) {
    case fw::Encoding::MacRoman:
        return fw::utf8::FromMacRoman(text.Bytes());
    case fw::Encoding::UTF16:
        return text.ToUTF8();
    default:
        return text.Bytes();
    }
}

namespace {
// The comparison of the suite's folding rule, for texts beyond 7 bits.
bool Folded(std::string_view a, std::string_view b) {
    return fw::Text::Compare(FromUtf8(fw::utf8::AsUtf8(a)), FromUtf8(fw::utf8::AsUtf8(b))) == 0;
}
} // namespace

// Equal lengths are walked while both bytes are below 0x80, so "Name" against "NAME" returns true
// without folding. Lengths that differ are final only when both texts are ASCII, because equal
// folded characters may differ in byte length.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        // One pass while both are 7-bit: most names are.
        size_t i = 0;
        for (; i < a.size(); ++i) {
            if (static_cast<unsigned char>(a[i]) >= 0x80 || static_cast<unsigned char>(b[i]) >= 0x80) break;
            // An ASCII mismatch is final only when both remaining tails are ASCII; with a high
            // byte still ahead, the whole texts go to Folded.
            if (LowerAscii(a[i]) != LowerAscii(b[i]))
                return fw::utf8::IsAscii(a.substr(i)) && fw::utf8::IsAscii(b.substr(i)) ? false
                                                                                        : Folded(a, b);
        }
        if (i == a.size()) return true;
    } else if (fw::utf8::IsAscii(a) && fw::utf8::IsAscii(b)) {
        return false;
    }
    return Folded(a, b);
}

// Only ASCII letters are folded; any other byte must match exactly.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    return true;
}

// An empty needle matches at from itself. last is the final place where a needle can start; for
// example, a 10-byte hay and a 3-byte needle give 7.
size_t FindIgnoreCase(std::string_view hay, std::string_view needle, size_t from) {
    if (needle.empty()) return from <= hay.size() ? from : npos;
    if (hay.size() < needle.size()) return npos;
    const char first = LowerAscii(needle[0]);
    const char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 32) : first;
    const size_t last = hay.size() - needle.size();
    size_t i = from;
#ifdef __SSE2__
    // Sixteen places at a time: the first byte in either case and the second byte with its
    // letter case ignored (a place that passes is then compared in full).
    if (needle.size() > 1) {
        const char second = LowerAscii(needle[1]);
        const bool letter = second >= 'a' && second <= 'z';
        const __m128i firsts = _mm_set1_epi8(first), firstUppers = _mm_set1_epi8(firstUpper);
        // OR-ing 0x20 lowers a capital only when the second needle byte is a letter; any place
        // this lets through is still compared in full.
        const __m128i seconds = _mm_set1_epi8(second), fold = _mm_set1_epi8(letter ? 0x20 : 0);
        // b reads one byte past a, so the block loop stops while i + 16 <= last keeps both loads
        // inside hay; the places that remain go to the byte loop below with i unchanged.
        for (; i + 16 <= last; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay.data() + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay.data() + i + 1));
            const __m128i firstHits = _mm_or_si128(_mm_cmpeq_epi8(a, firsts), _mm_cmpeq_epi8(a, firstUppers));
            const __m128i secondHits = _mm_cmpeq_epi8(_mm_or_si128(b, fold), seconds);
            for (unsigned mask =
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHits, secondHits)));
                 mask != 0; mask &= mask - 1) {
                // Bits are taken lowest first (mask &= mask - 1 clears each one after use), so the
                // earliest match in the block is returned.
                const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                if (StartsWithIgnoreCase(hay.substr(at), needle)) return at;
            }
        }
    }
#endif
    for (; i <= last; ++i) {
        if (first == firstUpper) {
            // The length is limited to last, so a miss means no place left can start the needle.
            const void* hit = std::memchr(hay.data() + i, first, last - i + 1);
            if (!hit) return npos;
            i = static_cast<size_t>(static_cast<const char*>(hit) - hay.data());
        } else if (hay[i] != first && hay[i] != firstUpper) {
            continue;
        }
        // The second byte rules out most places without a call.
        if (needle.size() > 1 && LowerAscii(hay[i + 1]) != LowerAscii(needle[1])) continue;
        if (StartsWithIgnoreCase(hay.substr(i), needle)) return i;
    }
    return npos;
}

bool NeedsAttributeEscape(std::string_view value) {
    return FindEscapedByte(value, 0) != npos;
}

// For example, a<b"c gives a&lt;b&quot;c.
std::string EscapeAttribute(std::string_view value) {
    if (!NeedsAttributeEscape(value)) return std::string(value);
    std::string out;
    out.reserve(value.size() + 16);
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the four references EscapeAttribute writes are decoded; any other "&" is kept as a byte, so
// decoding an escaped value gives the value back.
std::string DecodeAttribute(std::string_view value) {
    if (value.find('&') == std::string_view::npos) return std::string(value);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        bool decoded = false;
        if (value[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (value.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += value[i++];
    }
    return out;
}

void AppendCdata(std::string& out, std::string_view value) {
    ForEachCdataPiece(value, [&](std::string_view piece) { out += piece; });
}

std::string WrapCdata(std::string_view value) {
    std::string out;
    // The 12 bytes are the opening and closing markup; each "]]>" split adds 12 more.
    out.reserve(value.size() + 12);
    AppendCdata(out, value);
    return out;
}

// Each section must begin exactly where the last one closed, and the first "]]>" after its opening
// ends it. For example, "<![CDATA[a]]]]><![CDATA[>]]>" is true; trailing text or an empty value
// gives false.
bool IsCdataWrapped(std::string_view value) {
    constexpr std::string_view open = "<![CDATA[";
    if (value.empty()) return false;
    size_t i = 0;
    while (i < value.size()) {
        if (value.substr(i, open.size()) != open) return false;
        size_t close = value.find("]]>", i + open.size());
        if (close == std::string_view::npos) return false;
        i = close + 3;
    }
    return true;
}

namespace {

// The first of four bytes (which may repeat); inlined, so constant bytes stay constants.
[[gnu::always_inline]] inline size_t FindAnyOf(std::string_view s, size_t from, char a, char b, char c,
                                               char d) {
    size_t i = from;
#ifdef __SSE2__
    const __m128i wa = _mm_set1_epi8(a), wb = _mm_set1_epi8(b), wc = _mm_set1_epi8(c), wd = _mm_set1_epi8(d);
    auto hitsAt = [&](size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, wa), _mm_cmpeq_epi8(bytes, wb)),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, wc), _mm_cmpeq_epi8(bytes, wd)));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    for (; i + 16 <= s.size(); i += 16)
        if (const unsigned mask = hitsAt(i)) return i + static_cast<size_t>(__builtin_ctz(mask));
    // Texts shorter than sixteen bytes skip the vector path altogether.
    if (i < s.size() && s.size() >= 16) {
        // The last bytes: one block ending with the text, without the bytes already looked at.
        const size_t at = s.size() - 16;
        // The shift drops the bytes before i that were already tested; for example, a size of 20
        // and an i of 16 give an at of 4 and a shift of 12.
        const unsigned mask = hitsAt(at) >> (i - at);
        return mask ? i + static_cast<size_t>(__builtin_ctz(mask)) : npos;
    }
#endif
    for (; i < s.size(); ++i)
        if (s[i] == a || s[i] == b || s[i] == c || s[i] == d) return i;
    return npos;
}

} // namespace

size_t FindAnyByte(std::string_view s, size_t from, std::string_view set) {
    if (set.empty() || set.size() > 4) throw std::invalid_argument("FindAnyByte takes one to four bytes");
    // The last byte of the set fills the unused places, so "ab" searches for a, b, b, b.
    auto at = [&](size_t k) { return set[std::min(k, set.size() - 1)]; };
    return FindAnyOf(s, from, at(0), at(1), at(2), at(3));
}

size_t FindEscapedByte(std::string_view s, size_t from) {
    return FindAnyOf(s, from, '&', '<', '>', '"');
}

size_t FindXmlWhitespace(std::string_view s, size_t from) {
    return FindAnyOf(s, from, ' ', '\t', '\r', '\n');
}

bool HasSpecialCharacters(std::string_view value) {
    // Each byte is given twice to fill the four places.
    return FindAnyOf(value, 0, '<', '&', '<', '&') != npos;
}

bool BreaksMarkup(std::string_view value) {
    for (size_t hit = FindAnyOf(value, 0, '<', '&', '>', '>'); hit != npos;
         hit = FindAnyOf(value, hit + 1, '<', '&', '>', '>')) {
        // "<" or "&" always breaks the markup, while ">" breaks it only after "]]"; for example,
        // "a>b" is false and "x]]>" is true.
        if (value[hit] != '>' || (hit >= 2 && value[hit - 1] == ']' && value[hit - 2] == ']')) return true;
    }
    return false;
}

} // namespace xmlbytes
