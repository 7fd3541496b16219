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

} // namespace
