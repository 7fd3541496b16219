// Widths of long texts: measured line by line and in pieces, with a measure that counts
// the characters of a text's widest line and checks where each piece was cut.
#include "framework/core/LongTextWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Besides measuring, it records the number of calls, the longest piece handed to it, and whether
// any piece began with a UTF-8 continuation byte (top bits 10), which means a cut inside a
// character.
struct CountingMeasure {
    size_t calls = 0, longest = 0;
    bool cutInsideACharacter = false;

    // Characters of the widest line, lines ending at line feeds, carriage returns, U+2028, U+2029.
    double operator()(std::string_view text) {
        calls += 1;
        longest = std::max(longest, text.size());
        if (!text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80) cutInsideACharacter = true;
        double widest = 0, line = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const std::string_view rest = text.substr(i);
            if (text[i] == '\n' || text[i] == '\r' || rest.starts_with("\xE2\x80\xA8") ||
                rest.starts_with("\xE2\x80\xA9")) {
                widest = std::max(widest, line);
                line = 0;
                // Both separators are three bytes starting with 0xE2, so skipping the next two
                // moves past the whole separator.
                if (text[i] == '\xE2') i += 2;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                line += 1;
            }
        }
        return std::max(widest, line);
    }
};

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(LongTextWidthTest, TheWidestLineCountsAndLongLinesAddUpTheirPieces) {
    const std::string e = "\xC3\xA9"; // two bytes, one character
    struct Case {
        const char* name;
        std::string text;
        // size is the size passed to LongTextWidth; width is the expected result.
        double size, width;
    } cases[] = {
        {"short", "abc", 12, 3},
        {"3,000,000 letters", std::string(3000000, 'w'), 12, 3000000},
        {"at a huge size", std::string(5000, 'w'), 10000, 5000},
        {"two-byte letters", Repeat(e, 100001), 12, 100001},
        {"short lines", Repeat(std::string(99, 'a') + "\n", 2000), 12, 99},
        {"one long line among short ones", "ab\n" + std::string(50000, 'w') + "\r\nxyz", 12, 50000},
        {"line separators",
         std::string(30000, 'w') + "\xE2\x80\xA8" + std::string(40000, 'w') + "\xE2\x80\xA9z", 12, 40000},
    };
    for (const Case& c : cases) {
        // A fresh measure per case keeps the counts and the cut flag of one case from leaking into
        // the next.
        CountingMeasure measure;
        const double width =
            fw::LongTextWidth(c.text, c.size, [&](std::string_view piece) { return measure(piece); });
        EXPECT_EQ(width, c.width) << c.name;
        // No single piece handed to the measure may exceed 8192 bytes.
        EXPECT_LE(measure.longest, 8192u) << c.name;
        EXPECT_FALSE(measure.cutInsideACharacter) << c.name;
    }
}

TEST(LongTextWidthTest, TextsThatCannotOverflowAreMeasuredWhole) {
    CountingMeasure measure;
    const std::string text(8000, 'w');
    EXPECT_EQ(fw::LongTextWidth(text, 12, [&](std::string_view piece) { return measure(piece); }), 8000);
    // 8000 bytes at size 12 must be measured in one call, without splitting.
    EXPECT_EQ(measure.calls, 1u);
}

} // namespace
