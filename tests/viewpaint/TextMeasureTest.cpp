// Real text measurement: every part of the text state counts, also for a text measured
// before in another state.
#include "view/TView.h"

#include <gtest/gtest.h>

namespace {

TEST(TextMeasureTest, WidthsFollowTheTextState) {
    TView view;
    view.IView(nullptr, nullptr, nullptr, 10, 10);
    view.fTextFont = "Monaco";
    view.fTextSize = 12;
    const int64_t plain = view.StringWidth("Measured text");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(view.StringWidth("Measured text"), plain);
    EXPECT_EQ(view.StringWidth(""), 0);
    view.fTextSize = 24;
    EXPECT_GT(view.StringWidth("Measured text"), plain * 3 / 2);
    view.fTextSize = 12;
    view.fTextFont = "System";
    const int64_t system = view.StringWidth("iiii");
    view.fTextFont = "Monaco";
    EXPECT_NE(view.StringWidth("iiii"), system); // a monospace font gives i a full cell
    EXPECT_GT(view.StringHeight("x"), 0);
    view.fTextSize = 30;
    EXPECT_GT(view.StringHeight("x"), 30);
}

TEST(TextMeasureTest, LongTextsHaveGrowingWidthsAndAreShortened) {
    TView view;
    view.IView(nullptr, nullptr, nullptr, 10, 10);
    view.fTextFont = "Monaco";
    view.fTextSize = 12;
    const int64_t letter = view.StringWidth("wwwwwwwwww") / 10;
    ASSERT_GT(letter, 0);
    int64_t before = 0;
    for (const size_t n : {100000, 1000000, 3000000}) {
        const int64_t width = view.StringWidth(fw::Text(std::string(n, 'w')));
        EXPECT_GT(width, before) << n;
        EXPECT_NEAR(double(width), double(letter) * double(n), double(n) * 0.01) << n;
        before = width;
    }
    const fw::Text name(std::string(300000, 'w'));
    const fw::Text shortened = view.LengthAdjustedName(name, 200);
    EXPECT_LT(shortened.Length(), 40);
    EXPECT_GT(shortened.InStr(".."), 1) << shortened.ToUTF8();
    EXPECT_LT(view.StringWidth(shortened), 200);
}

} // namespace
