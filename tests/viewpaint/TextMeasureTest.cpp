// Real text measurement: every part of the text state counts, also for a text measured
// before in another state.
#include "view/TView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace {

// The text with its first two 8-byte blocks changed so that the standard library's 64-bit string
// hash (a multiply-and-shift mix of each block folded into the running value) stays the same:
// bit 63 of both blocks' mixed values is flipped, and the second flip cancels the first.
std::string CollidingTwin(std::string text) {
    constexpr uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    uint64_t inverse = kMul; // Newton's steps to kMul's inverse modulo 2^64
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - kMul * inverse;
    auto mix = [&](uint64_t k) {
        k *= kMul;
        k ^= k >> 47;
        return k * kMul;
    };
    auto unmix = [&](uint64_t k) {
        k *= inverse;
        k ^= k >> 47;
        return k * inverse;
    };
    for (size_t at : {size_t{0}, size_t{8}}) {
        uint64_t block;
        std::memcpy(&block, text.data() + at, 8);
        block = unmix(mix(block) ^ (uint64_t{1} << 63));
        std::memcpy(text.data() + at, &block, 8);
    }
    return text;
}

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

// Two long texts of the same length and hash each get their own width.
TEST(TextMeasureTest, TextsSharingAHashKeepTheirOwnWidths) {
    TView view;
    view.IView(nullptr, nullptr, nullptr, 10, 10);
    view.fTextFont = "System";
    view.fTextSize = 12;
    const std::string plain(512, 'w');
    const std::string twin = CollidingTwin(plain);
    ASSERT_NE(plain, twin);
    ASSERT_EQ(std::hash<std::string_view>()(plain), std::hash<std::string_view>()(twin));
    // The plain text's width, measured under another encoding tag (a key of its own).
    const int64_t plainWidth = view.StringWidth(fw::Text(plain, fw::Encoding::MacRoman));
    const int64_t twinWidth = view.StringWidth(fw::Text::FromBytes(twin));
    ASSERT_NE(twinWidth, plainWidth);
    EXPECT_EQ(view.StringWidth(fw::Text::FromBytes(plain)), plainWidth);
    EXPECT_EQ(view.StringWidth(fw::Text::FromBytes(twin)), twinWidth);
}

} // namespace
