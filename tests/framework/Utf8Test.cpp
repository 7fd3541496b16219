// The suite's one UTF-8 reading rule: what is a valid character, where a cut piece's last whole
// character ends, and that reading forward and backward find the same characters.
#include "framework/core/Utf8.h"
#include "framework/core/Text.h"
#include "framework/core/TextCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The rule in its plainest form: the bits a lead byte announces, then the code point's range.
size_t ModelLength(const std::array<unsigned char, 4>& b) {
    const unsigned char lead = b[0];
    if (lead < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0)
        n = 2, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        n = 3, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        n = 4, cp = lead & 0x07;
    else
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b[k] & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

TEST(Utf8, SequenceLengthFollowsTheCodePointRanges) {
    // Every lead with every second and third byte, and a continuation byte after them.
    for (unsigned a = 0x80; a < 0x100; ++a)
        for (unsigned b = 0; b < 0x100; ++b)
            for (unsigned c = 0; c < 0x100; ++c) {
                const std::array<unsigned char, 4> bytes{static_cast<unsigned char>(a),
                                                         static_cast<unsigned char>(b),
                                                         static_cast<unsigned char>(c), 0x80};
                const std::string s(bytes.begin(), bytes.end());
                ASSERT_EQ(fw::utf8::SequenceLength(s, 0), ModelLength(bytes))
                    << std::hex << a << ' ' << b << ' ' << c;
            }
}

struct Case {
    std::string bytes;
    bool valid;
    int64_t characters; // as fw::Text reads them, a stray byte being one
    size_t wholeEnd;    // where the last whole character ends, were the bytes a cut piece
};

TEST(Utf8, OneRuleForValidityCountsAndCutPieces) {
    const Case cases[] = {
        {"", true, 0, 0},
        {"plain", true, 5, 5},
        {"a\xC3\xA9", true, 2, 3},         // é
        {"a\xE2\x82\xAC", true, 2, 4},     // €
        {"a\xF0\x9F\x98\x80", true, 2, 5}, // U+1F600
        {"a\xF4\x8F\xBF\xBF", true, 2, 5}, // U+10FFFF, the last code point
        {"a\xED\x9F\xBF", true, 2, 4},     // U+D7FF, just below the surrogates
        {"\xC0\x80", false, 2, 2},         // overlong NUL
        {"\xC1\xBF", false, 2, 2},         // overlong
        {"\xE0\x9F\xBF", false, 3, 3},     // overlong three bytes
        {"\xF0\x8F\xBF\xBF", false, 4, 4}, // overlong four bytes
        {"\xED\xA0\x80", false, 3, 3},     // a surrogate
        {"\xF4\x90\x80\x80", false, 4, 4}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false, 4, 4}, // no such lead
        {"a\x80", false, 2, 2},            // a stray continuation byte
        {"a\xC3", false, 2, 1},            // cut after the lead
        {"a\xE2\x82", false, 3, 1},        // cut after two of three bytes
        {"a\xF0\x9F\x98", false, 4, 1},    // cut after three of four bytes
        {"a\xE0\x80", false, 3, 3},        // never valid, however it goes on
        {"a\xC3\xA9\xC3", false, 3, 3},    // a whole character, then a cut one
        {std::string(70, 'x') + "\xFF", false, 71, 71},
        // After a character beyond 7 bits, a run long enough for the fast path, then another
        // character or a byte that is none.
        {"\xC3\xA9" + std::string(70, 'x') + "\xC3\xA9", true, 72, 74},
        {"\xC3\xA9" + std::string(70, 'x') + "\xFF", false, 72, 73},
    };
    for (const Case& c : cases) {
        const fw::Text text(c.bytes);
        EXPECT_EQ(fw::utf8::IsValid(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(text.IsValid(), c.valid) << c.bytes;
        EXPECT_EQ(text.Length(), c.characters) << c.bytes;
        EXPECT_EQ(fw::utf8::WholeCharactersEnd(c.bytes), c.wholeEnd) << c.bytes;
        EXPECT_EQ(fw::utf8::AsUtf8(c.bytes), c.valid ? c.bytes : fw::utf8::FromMacRoman(c.bytes));
        // Reading backward finds the characters reading forward found.
        std::vector<size_t> forward, backward;
        fw::codec::ForEachChar(c.bytes, fw::Encoding::UTF8, [&](const fw::codec::Char&, size_t at) {
            forward.insert(forward.begin(), at);
            return true;
        });
        for (size_t end = c.bytes.size(); end > 0;)
            backward.push_back(end -= fw::codec::LastCharLength(std::string_view(c.bytes).substr(0, end),
                                                                fw::Encoding::UTF8));
        EXPECT_EQ(backward, forward) << c.bytes;
    }
}

// The fast paths over 7-bit runs (short texts, words, blocks) stop at the first byte beyond them
// wherever it falls.
TEST(Utf8, AsciiPrefixFindsTheFirstHighByteAnywhere) {
    const size_t sizes[] = {1, 7, 31, 32, 33, 150};
    for (const size_t size : sizes) {
        for (size_t at = 0; at < size; ++at) {
            std::string s(size, 'x');
            s[at] = '\xC3';
            EXPECT_EQ(fw::utf8::AsciiPrefix(s), at);
            EXPECT_FALSE(fw::utf8::IsAscii(s)) << size << " " << at;
            if (at + 1 < size) {
                EXPECT_FALSE(fw::utf8::IsValid(s)) << at; // é cut by the next 'x'
            }
        }
        EXPECT_TRUE(fw::utf8::IsAscii(std::string(size, 'x')));
    }
    EXPECT_TRUE(fw::utf8::IsAscii(""));
}

} // namespace
