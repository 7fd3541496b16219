// Text boxes on the drawing view: single lines, forced breaks and the word wrap's split
// points, measured with fixed metrics (10 pixels a character, 15 a line).
#include "view/TextBox.h"
#include "framework/core/Guard.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

namespace {

// The position and the UTF-8 text of each TextOut call.
struct Drawn {
    int64_t x, y;
    std::string text;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "\"" << d.text << "\" at (" << d.x << ", " << d.y << ")";
}

// Counts every character measured by StringWidth, so the long-text test can put a bound on the
// work the wrap does. Texts and lines are recorded and then passed on to the base.
struct TextRecorder : FixedMetricsView {
    std::vector<Drawn> texts;
    std::vector<std::array<int64_t, 4>> lines;
    int64_t measuredChars = 0;
    int64_t StringWidth(const fw::Text& text) override {
        measuredChars += text.Length();
        return FixedMetricsView::StringWidth(text);
    }
    void TextOut(int64_t x, int64_t y, const fw::Text& text) override {
        texts.push_back({x, y, text.ToUTF8()});
        TView::TextOut(x, y, text);
    }
    void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        lines.push_back({x1, y1, x2, y2});
        TView::Line(x1, y1, x2, y2);
    }
};

class TextBoxTest : public ::testing::Test {
  protected:
    // The drawn-text globals start at -1 so each test can tell whether TextBox wrote them.
    void SetUp() override {
        view.IView(nullptr, nullptr, nullptr, 400, 400);
        ViewConst::fDrawnTextLeft = ViewConst::fDrawnTextBottom = -1;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Drawn& d : view.texts)
            texts.push_back(d.text);
        return texts;
    }
    TextRecorder view;
};

// The box is 100 wide and 40 tall, and the trailing blanks are dropped, so "abc" is 30 wide.
// Justify 1 centres it at (100 - 30) / 2 = 35, and -1 puts it at the right, at 100 - 30 = 70.
// Uncentred text sits at top + 5. Centred text sits at 15 for line height 15 and at 16 for line
// height 24. The globals take the drawn left, the y, the width 30 and the line height.
TEST_F(TextBoxTest, SingleLinesAreJustifiedAndCentredVertically) {
    struct Case {
        int64_t justify;
        bool centre;
        int64_t lineHeight;
        Drawn drawn;
    } cases[] = {
        {-2, false, 15, {0, 5, "abc"}},  {0, false, 15, {0, 5, "abc"}},  {1, false, 15, {35, 5, "abc"}},
        {-1, false, 15, {70, 5, "abc"}}, {-2, true, 15, {0, 15, "abc"}}, {-2, true, 24, {0, 16, "abc"}},
    };
    for (const Case& c : cases) {
        view.texts.clear();
        view.lineHeight = c.lineHeight;
        ViewConst::TextBox("abc \t\r\n", 0, 0, 40, 100, c.justify, c.centre);
        ASSERT_EQ(view.texts.size(), 1u);
        EXPECT_EQ(view.texts[0], c.drawn) << c.justify << " " << c.centre << " " << c.lineHeight;
        EXPECT_EQ(ViewConst::fDrawnTextLeft, c.drawn.x);
        EXPECT_EQ(ViewConst::fDrawnTextBottom, c.drawn.y);
        EXPECT_EQ(ViewConst::fDrawnTextWidth, 30);
        EXPECT_EQ(ViewConst::fDrawnTextHeight, c.lineHeight);
    }
}

// Text that is only blanks, or empty text, draws nothing and leaves the globals at -1.
TEST_F(TextBoxTest, WhiteSpaceOnlyDrawsNothingAndKeepsTheGlobals) {
    ViewConst::TextBox(" \t\r\n ", 0, 0, 40, 100, 1, true);
    ViewConst::TextBox("", 0, 0, 40, 100, 1, true);
    EXPECT_TRUE(view.texts.empty());
    EXPECT_EQ(ViewConst::fDrawnTextLeft, -1);
}

TEST_F(TextBoxTest, ATextAsWideAsTheBoxStaysOnOneLine) {
    ViewConst::TextBox("abcde", 0, 0, 40, 50, -2, true);
    ViewConst::TextBox("abcdef", 0, 0, 100, 50, -2, true);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abcde", "abcde", "f"}));
    EXPECT_EQ(view.texts[1].y, 5); // wrapped texts start at top + 5 even when centred
    EXPECT_EQ(view.texts[2].y, 20);
    EXPECT_EQ(ViewConst::fDrawnTextWidth, 50); // the wrapped text left the globals alone
}

// A '|' forces a break, and two in a row leave an empty line. Breaks fall between a lower-case
// letter and an upper-case one, after a '.' or a '_', and at a blank, which is dropped. A box
// narrower than one character gives an empty first line and then one character per line. A word
// with no break point is cut every box-width of characters, which is 4 at 40. Every line sits at 5
// + 15 * i.
TEST_F(TextBoxTest, WordWrapBreaksWhereTheCasesSay) {
    struct Case {
        const char* text;
        int64_t boxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"one|two", 300, {"one", "two"}},
        {"a||b", 300, {"a", "", "b"}},
        {"CellValue", 70, {"Cell", "Value"}},
        {"end.Next", 60, {"end.", "Next"}},
        {"alpha beta", 50, {"alpha", "beta"}},
        {"alpha beta", 70, {"alpha", "beta"}},
        {"abc", 5, {"", "a", "b", "c"}},
        {"under_score", 80, {"under_", "score"}},
        {"Averylongword", 40, {"Aver", "ylon", "gwor", "d"}},
    };
    for (const Case& c : cases) {
        view.texts.clear();
        ViewConst::TextBox(c.text, 0, 0, 1000, c.boxWidth, -2, true);
        EXPECT_EQ(Texts(), c.lines) << c.text << " in " << c.boxWidth;
        for (size_t i = 0; i < view.texts.size(); ++i)
            EXPECT_EQ(view.texts[i].y, 5 + 15 * int64_t(i)) << c.text;
    }
}

// A 200-wide box holds 20 characters per line. 100000 w's make 5000 full lines. 99998 w's make
// 4999 full lines plus one of 18, and "b" adds one more, for 5001. Trailing blanks are dropped,
// leaving one line, "x". A box 2000000 wide holds the whole stretch, so only the bar breaks it.
TEST_F(TextBoxTest, LongTextsAreLaidOutRightMeasuringEachCharacterAFewTimes) {
    constexpr int64_t n = 100000;
    const std::string w20(20, 'w');
    struct Case {
        const char* name;
        std::string text;
        int64_t right;
        size_t lines;
        std::string first, last;
    } cases[] = {
        {"one long word", std::string(n, 'w'), 200, 5000, w20, w20},
        {"trailing blanks", "x" + std::string(n - 1, ' '), 200, 1, "x", "x"},
        {"a long stretch before a bar", std::string(n - 2, 'w') + "|b", 200, 5001, w20, "b"},
        {"the same in a wide box", std::string(n - 2, 'w') + "|b", 2000000, 2, std::string(n - 2, 'w'), "b"},
    };
    for (const Case& c : cases) {
        view.texts.clear();
        view.measuredChars = 0;
        ViewConst::TextBox(c.text, 0, 0, 100000000, c.right, -2, true);
        ASSERT_EQ(view.texts.size(), c.lines) << c.name;
        EXPECT_EQ(view.texts.front().text, c.first) << c.name;
        EXPECT_EQ(view.texts.back().text, c.last) << c.name;
        // Measuring the whole line again for every character would measure billions.
        EXPECT_LE(view.measuredChars, 10 * n) << c.name;
    }
}

// Centred lines are (100 - 2 * 10) / 2 = 40 and (100 - 4 * 10) / 2 = 30 in. Right-justified lines
// end at 100, so "aa" starts at 80 and "b" at 90.
TEST_F(TextBoxTest, WrappedLinesBelowTheBoxAreNotDrawnAndLinesAreJustified) {
    ViewConst::TextBox("aa|bbbb|cc|dd", 0, 0, 35, 100, 1, false);
    // Lines at y 5, 20 and 35 lie within the bottom 35; the line at 50 does not.
    EXPECT_EQ(view.texts, (std::vector<Drawn>{{40, 5, "aa"}, {30, 20, "bbbb"}, {40, 35, "cc"}}));
    view.texts.clear();
    ViewConst::TextBox("aa|b", 0, 0, 100, 100, -1, false);
    EXPECT_EQ(view.texts, (std::vector<Drawn>{{80, 5, "aa"}, {90, 20, "b"}}));
}

// Each strike runs from the line's x across its width, 4 below its y here: 9 for the line at 5,
// and 24 for the line at 20.
TEST_F(TextBoxTest, StrikeThroughCrossesEveryLine) {
    view.fTextStrikeThrough = true;
    ViewConst::TextBox("abc", 0, 0, 40, 100, -2, false);
    ViewConst::TextBox("ab|c", 0, 0, 100, 100, -2, false);
    using L = std::array<int64_t, 4>;
    EXPECT_EQ(view.lines, (std::vector<L>{{0, 9, 30, 9}, {0, 9, 20, 9}, {0, 24, 10, 24}}));
}

// Spaces, tabs, CR and LF at the end are dropped, while inner blanks stay. For a transition, the
// character at the given position must be an upper-case A to Z preceded by a lower-case a to z. A
// position past the end gives false.
TEST(TextBoxHelpersTest, TrailingWhiteSpaceAndCaseChanges) {
    fw::Text text = "a b \t\n\r";
    ViewConst::DropTrailingWhitespace(text);
    EXPECT_EQ(text, fw::Text("a b"));
    fw::Text blank = " \t";
    ViewConst::DropTrailingWhitespace(blank);
    EXPECT_TRUE(blank.IsEmpty());

    EXPECT_TRUE(ViewConst::UpperCaseToLowerCaseTransition("aB", 2));
    EXPECT_FALSE(ViewConst::UpperCaseToLowerCaseTransition("aB", 1));
    EXPECT_FALSE(ViewConst::UpperCaseToLowerCaseTransition("AB", 2));
    EXPECT_FALSE(ViewConst::UpperCaseToLowerCaseTransition("\xc3\xa9"
                                                           "B",
                                                           2)); // only a to z count
    EXPECT_FALSE(ViewConst::UpperCaseToLowerCaseTransition("aB", 9));
}

// Where no break point is found, the last character is carried over. A leading blank is dropped. A
// break falls at a blank (which is dropped), after a ':' or a '.', or before a capital that
// follows a lower-case letter.
TEST(TextBoxHelpersTest, StringPartsCarriesTheRestOfTheLine) {
    struct Case {
        const char* line;
        const char* kept;
        const char* carried;
    } cases[] = {
        {"ab", "a", "b"},       {" abc", "abc", ""},    {"ab cd", "ab", "cd"}, {"ab:cd", "ab:", "cd"},
        {"abCde", "ab", "Cde"}, {"abcde", "abcd", "e"}, {".bcd", ".", "bcd"},
    };
    for (const Case& c : cases) {
        fw::Text line = c.line;
        fw::Text carried = ViewConst::StringParts(line);
        EXPECT_EQ(line, fw::Text(c.kept)) << c.line;
        EXPECT_EQ(carried, fw::Text(c.carried)) << c.line;
    }
}

// The test restores gView afterwards, so later tests still draw on their view. EXPECT_THROW
// catches the exception, so the restore always runs.
TEST(TextBoxHelpersTest, WithoutADrawingViewATextBoxRaises) {
    TView* saved = ViewConst::gView;
    ViewConst::gView = nullptr;
    EXPECT_THROW(ViewConst::TextBox("abc", 0, 0, 10, 10, 1, true), fw::NilObjectException);
    ViewConst::gView = saved;
}

} // namespace
