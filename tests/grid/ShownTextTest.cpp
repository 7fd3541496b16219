#include "grid/engine/ShownText.h"
#include "grid/engine/ChoiceItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ShownTextTest, KeepsTheLinesAndLineEndsThatFit) {
    struct Case {
        std::string text;
        int64_t lines, chars;
        std::string shown;
    } cases[] = {
        {"a\tb\nc\r\nd\re", 2, 10, "a\tb\nc"},
        {"a\tb\nc\r\nd\re", 3, 10, "a\tb\nc\r\nd"},
        {"a\nb\n", 3, 10, "a\nb\n"}, // nothing cut: the text itself
        {"a\nb\n", 2, 10, "a\nb"},
        {"abcdefghij", 1, 3, "abchij"}, // a long line keeps both ends
        {"abcdef", 1, 3, "abcdef"},     // exactly twice the width: whole
        {"\xc3\xa9\xc3\xa9\xc3\xa9xyz\xe2\x82\xac", 1, 2,
         "\xc3\xa9\xc3\xa9z\xe2\x82\xac"}, // whole characters
        {"", 1, 1, ""},
        {"\n\n\n", 0, 0, ""}, // at least one line and one character
    };
    for (const Case& k : cases)
        EXPECT_EQ(grid::ShownText(fw::Text(k.text), k.lines, k.chars).ToUTF8(), k.shown) << k.text;
}

TEST(ShownTextTest, ALongCellTextIsCutToWhatTheCellShows) {
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "a\tb\nc\r\n";
    EXPECT_EQ(grid::ShownText(fw::Text(lines), 2, 80).ToUTF8(), "a\tb\nc");
    std::string marks = "e";
    for (int i = 0; i < 100000; ++i)
        marks += "\xcc\x81"; // a combining acute accent
    EXPECT_EQ(grid::ShownText(fw::Text(marks), 2, 80).ToUTF8().size(), 1 + 159 * 2u);
}

TEST(ShownTextTest, ChoicesAreWalkedFromTheFrontUntilTheVisitStops) {
    struct Case {
        std::string choices;
        size_t stopAfter;
        std::vector<std::string> seen;
    } cases[] = {
        {"a,b,c", 9, {"a", "b", "c"}}, {"a,b,c", 2, {"a", "b"}}, {"", 9, {""}}, {"a,", 9, {"a", ""}}};
    for (const Case& k : cases) {
        std::vector<std::string> seen;
        grid::ForEachChoice(fw::Text(k.choices), [&](const fw::Text& item) {
            seen.push_back(item.ToUTF8());
            return seen.size() < k.stopAfter;
        });
        EXPECT_EQ(seen, k.seen) << k.choices;
    }
}
