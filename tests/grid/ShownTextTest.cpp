#include "grid/engine/ShownText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownTextTest, KeepsTheLinesAndLineEndsThatFit) {
    struct Case {
        std::string text;
        int64_t lines, widthPixels;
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
        EXPECT_EQ(grid::ShownText(fw::Text(k.text), k.lines, k.widthPixels).ToUTF8(), k.shown) << k.text;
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
