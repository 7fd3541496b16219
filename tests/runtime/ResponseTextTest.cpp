// A reply's bytes made into a channel file's text piece by piece give, wherever the pieces are
// cut, the text the whole reply gives when converted at once.
#include "runtime/ResponseText.h"
#include "framework/core/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string AtOnce(const std::string& bytes) {
    return fw::Text(bytes, fw::Encoding::UTF8).ToUTF8();
}

// The bytes cut at every offset in `step`-byte pieces from there on.
std::string InPieces(const std::string& bytes, size_t first, size_t step) {
    ResponseText text;
    std::string out;
    size_t at = 0;
    for (size_t size = first; at < bytes.size(); size = step) {
        const std::string piece = bytes.substr(at, size);
        at += piece.size();
        out.append(text.Next(piece));
    }
    out.append(text.Last());
    return out;
}

TEST(ResponseText, CutAnywhereGivesTheWholeReplysText) {
    const std::vector<std::string> cases = {
        "plain ASCII text",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end", // two, three and four bytes
        "\xE2\x82 cut short then \xE2\x82\xAC",          // a sequence cut short mid-text
        "stray \x80\xBF bytes and \xFF\xFE\xC0\xC1\xF5", // bytes that start nothing
        "\xED\xA0\x80 surrogate, \xE0\x80\x80 overlong", // forms strict UTF-8 refuses
        "\xF4\x90\x80\x80 beyond U+10FFFF",
        "ends cut short \xF0\x9F\x98", // the end itself cut short
        "\xC3",
        std::string("\0\xC3\xA9\0", 4),
    };
    for (const std::string& bytes : cases) {
        const std::string whole = AtOnce(bytes);
        for (size_t first = 0; first <= bytes.size(); ++first)
            for (size_t step : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, bytes.size() + 1})
                ASSERT_EQ(InPieces(bytes, first, step), whole) << "cut at " << first << " then every " << step
                                                               << ": " << ::testing::PrintToString(bytes);
    }
}

TEST(ResponseText, EveryByteValueReadsAsTheWholeWouldRead) {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    bytes += "\xE2\x82\xAC\xC3\xA9";
    for (size_t step : {size_t{1}, size_t{7}, size_t{64}, size_t{4096}})
        EXPECT_EQ(InPieces(bytes, step, step), AtOnce(bytes)) << "pieces of " << step;
}

} // namespace
