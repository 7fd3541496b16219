// The byte searches of the XML library, which look at sixteen bytes at a time, against plain
// loops: every length and every place of a hit around the block edges.
#include "xml/LineEnds.h"
#include "xml/XmlBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Folds only ASCII A to Z, by adding 32 ('A' is 65 and becomes 'a' at 97). Every other byte stays
// as it is, so the reference searches ignore letter case for ASCII only.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Tries each start from `from` at which the whole needle still fits. When `from` lies past the
// end, or the needle is longer than the text, the loop never runs and npos results.
size_t PlainFindIgnoreCase(const std::string& hay, const std::string& needle, size_t from) {
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(hay[i + k]) == Lower(needle[k]))
            ++k;
        if (k == needle.size()) return i;
    }
    return std::string::npos;
}

size_t PlainFindAny(const std::string& s, size_t from, const std::string& set) {
    for (size_t i = from; i < s.size(); ++i)
        if (set.find(s[i]) != std::string::npos) return i;
    return std::string::npos;
}

// Reference for BreaksMarkup: any "<" or "&", or the three bytes "]]>" together. "]>" or "]]"
// alone does not count.
bool PlainBreaksMarkup(const std::string& s) {
    return s.find_first_of("<&") != std::string::npos || s.find("]]>") != std::string::npos;
}

// Filler with near misses: the needle's first bytes and ">" without the "]]" before it.
std::string Filler(size_t length) {
    // The pattern is 18 bytes long, so its near misses fall at different offsets within each
    // sixteen-byte block as the length grows.
    static const std::string pattern = "ab<Rx>]c<REPEA]>d ";
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += pattern[i % pattern.size()];
    return out;
}

} // namespace

TEST(XmlBytes, FindIgnoreCaseMatchesAPlainSearch) {
    const std::string needle = "<REPEAT Count=";
    // Lengths up to 70, plus the 14-byte needle, give texts of up to 84 bytes. That is more than
    // five blocks, with the hit placed at every offset.
    for (size_t length = 0; length <= 70; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            std::string hay = Filler(length);
            // Odd offsets insert the lower-case spelling, so the case-folding path is tested. Even
            // offsets insert the exact needle.
            hay.insert(at, at % 2 ? "<repeat count=" : needle);
            // Starting at at + 1 skips the inserted hit. The filler never holds the whole needle,
            // so both searches must then give npos.
            for (size_t from : {size_t{0}, at, at + 1}) {
                EXPECT_EQ(xmlbytes::FindIgnoreCase(hay, needle, from), PlainFindIgnoreCase(hay, needle, from))
                    << hay << " from " << from;
            }
        }
        EXPECT_EQ(xmlbytes::FindIgnoreCase(Filler(length), needle), std::string::npos);
    }
}

TEST(XmlBytes, FindAnyByteAndBreaksMarkupMatchPlainLoops) {
    for (size_t length = 0; length <= 50; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            // "]>" and "]]" must not count for BreaksMarkup. ">" and "\"" must be found by
            // FindAnyByte but do not affect BreaksMarkup.
            for (const std::string piece : {"&", "<", "\"", ">", "]]>", "]>", "]]"}) {
                std::string s(length, 'x');
                s.insert(at, piece);
                for (size_t from : {size_t{0}, at, at + 1})
                    EXPECT_EQ(xmlbytes::FindAnyByte(s, from, "&<>\""), PlainFindAny(s, from, "&<>\"")) << s;
                EXPECT_EQ(xmlbytes::BreaksMarkup(s), PlainBreaksMarkup(s)) << s;
                // Unlike BreaksMarkup, "]]>" alone must not set HasSpecialCharacters.
                EXPECT_EQ(xmlbytes::HasSpecialCharacters(s), s.find_first_of("<&") != std::string::npos) << s;
            }
        }
    }
}

TEST(XmlBytes, LFToCRFindingLineStartMatchesPlainLoops) {
    for (size_t length = 0; length <= 50; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (const std::string piece :
                 {"\n", "\r", "\n<R", "\r<r", "\n<x", "<R", "\r\n<\nR", "\xC3\xA9"}) {
                std::string text = Filler(length);
                text.insert(at, piece);
                std::string expected = text;
                // The call must rewrite the text in place, each LF as CR, so "\r\n" becomes two
                // CRs.
                std::replace(expected.begin(), expected.end(), '\n', '\r');
                bool starts = false;
                // A line start is offset 0, or any byte after a CR (an LF counts, since it is
                // already replaced). It must hold "<" followed by r in either case. For example,
                // "<R" inserted at 0 gives true.
                for (size_t i = 0; i + 1 < expected.size(); ++i)
                    starts = starts || ((i == 0 || expected[i - 1] == '\r') && expected[i] == '<' &&
                                        Lower(expected[i + 1]) == 'r');
                const xmlbytes::LFToCRFound found = xmlbytes::LFToCRFindingLineStart(text, '<', 'R');
                EXPECT_EQ(found.lineStart, starts) << expected;
                // Only the piece with bytes above 0x7F is non-ASCII; the filler is all ASCII.
                EXPECT_EQ(found.ascii, piece[0] != '\xC3') << expected;
                EXPECT_EQ(text, expected);
            }
        }
    }
}
