// Text shapes, shortened texts and picture shapes at the worked positions.
#include "framework/core/Picture.h"
#include "framework/core/shapes/PixmapShape.h"
#include "framework/core/shapes/StringShape.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewHelpers.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the scale, the text size and the expected x and y of the recorded text. At scale
// 1 the x is 10 plus half of the 36-pixel width: 10 + 18 = 28. Sizes 12 and 13 share the y of 29,
// and 14 moves it one pixel down to 30. At scale 2 both coordinates double, to 56 and 58.
TEST(TextShapesTest, TextOutPlacesTheCentreAndTheBaseline) {
    struct Case {
        float scale;
        int64_t size;
        double x, y;
    } cases[] = {{1, 12, 28, 29}, {1, 13, 28, 29}, {1, 14, 28, 30}, {2, 12, 56, 58}};
    for (const Case& c : cases) {
        // Each case gets a fresh view, so the text is always the first recorded shape, index 0.
        auto view = FixedMetricsView::Make();
        view->charWidth = 12; // "abc" is 36 pixels wide
        view->fScale = c.scale;
        view->fTextSize = c.size;
        view->fTextFont = "Monaco";
        view->fTextBold = true;
        view->fPenColor = ViewConst::GetColor("255.0.0");
        view->TextOut(10, 20, "abc");
        auto s = view->ShapeAt<fw::StringShape>(0);
        EXPECT_EQ(s->X, c.x) << c.size << " at " << c.scale;
        EXPECT_EQ(s->Y, c.y) << c.size << " at " << c.scale;
        EXPECT_EQ(s->Scale, c.scale);
        EXPECT_EQ(s->Text, fw::Text("abc"));
        EXPECT_EQ(s->TextFont, "Monaco");
        EXPECT_EQ(s->TextSize, c.size);
        EXPECT_TRUE(s->Bold);
        EXPECT_EQ(s->FillColor, fw::Color::RGB(255, 0, 0));
        // Fill 100 matches the opacity a new view starts with.
        EXPECT_EQ(s->Fill, 100);
    }
}

TEST(TextShapesTest, TurnedTextShiftsOddTextsAndTurnsByDirection) {
    struct Case {
        const char* text;
        int64_t direction;
        double x, rotation;
    } cases[] = {{"abc", 0, 29, 0}, {"abc", 5, 11, 4.71}, {"abc", -1, 11, 1.57}, {"abcd", 0, 34, 0}};
    for (const Case& c : cases) {
        auto view = FixedMetricsView::Make();
        view->charWidth = 12;
        view->fTextSize = 12;
        view->TextOutRotate(10, 20, c.text, c.direction);
        auto s = view->ShapeAt<fw::StringShape>(0);
        EXPECT_EQ(s->X, c.x) << c.text << " " << c.direction;
        EXPECT_EQ(s->Y, 29);
        // EXPECT_EQ compares doubles exactly, so the rotation must come out as exactly these
        // two-decimal values.
        EXPECT_EQ(s->Rotation, c.rotation);
    }
}

// The view's own metrics make each character here 10 pixels wide, so "abcdefgh" is 80. The whole
// text may fill the width exactly, but a shortened form must be strictly narrower: "ab..h" is 50
// below 51, and "ab.." is 40 below 41.
TEST(TextShapesTest, LengthAdjustedNameKeepsTheWidestCandidateBelowTheWidth) {
    struct Case {
        const char* text;
        int64_t width;
        const char* result;
    } cases[] = {
        {"", 0, ""},
        {"abcdefgh", 80, "abcdefgh"}, // exactly as wide as allowed
        {"abcdefgh", 79, "abc..gh"},  // abcd..gh is 80 wide: not narrower than 79
        {"abcdefgh", 51, "ab..h"},
        {"abcdefgh", 41, "ab.."},
        {"abcdefgh", 30, ""}, // a.. is 30 wide: nothing fits
    };
    auto view = FixedMetricsView::Make();
    for (const Case& c : cases)
        EXPECT_EQ(view->LengthAdjustedName(c.text, c.width), fw::Text(c.result)) << c.text << " " << c.width;
}

TEST(TextShapesTest, ALongNameIsShortenedFromItsEndsWithoutBeingMeasuredWhole) {
    // Adds up the length of every text passed to StringWidth before measuring it. This lets the
    // test bound how much of a long name was measured.
    struct CountingView : FixedMetricsView {
        int64_t measuredChars = 0;
        int64_t StringWidth(const fw::Text& text) override {
            measuredChars += text.Length();
            return FixedMetricsView::StringWidth(text);
        }
    };
    auto view = std::make_shared<CountingView>();
    view->IView(nullptr, nullptr, nullptr, 300, 200);
    // 1,000,020 characters, which at 10 pixels each is 10,000,200 pixels.
    const fw::Text name = "abcdefghij" + std::string(1000000, 'x') + "0123456789";
    // The widest form below 200 pixels holds 19 characters: 9 in front, "..", 8 at the back.
    EXPECT_EQ(view->LengthAdjustedName(name, 200), fw::Text("abcdefghi..23456789"));
    // Fewer than 2000 measured characters shows that the million-character middle was never passed
    // to StringWidth.
    EXPECT_LT(view->measuredChars, 2000);
    // A width above the full 10,000,200 pixels gives back the name as it is.
    EXPECT_EQ(view->LengthAdjustedName(name, 20000000), name); // 10,000,200 pixels fit
}

TEST(TextShapesTest, PicturesKeepTheirOwnSizeOrAreCopiedToTheBox) {
    auto view = FixedMetricsView::Make();
    view->fOpacity = 70;
    auto picture = fw::Picture::Make(20, 10, 32);
    // The box has the picture's own 20 x 10 size, so the picture itself is recorded. It is centred
    // at 5 + 10 = 15 and 6 + 5 = 11 and carries the view's opacity as its fill.
    view->DrawPictureAt(picture, 5, 6, 20, 10);
    auto same = view->ShapeAt<fw::PixmapShape>(0);
    EXPECT_EQ(same->Image, picture);
    EXPECT_EQ(same->X, 15);
    EXPECT_EQ(same->Y, 11);
    EXPECT_EQ(same->Fill, 70);

    picture->Transparent = 1;
    // The 40 x 30 box differs from the picture's size, so a copy of the box's size is recorded.
    // The copy keeps the Transparent setting, and the original stays 20 wide.
    view->DrawPictureAt(picture, 0, 0, 40, 30);
    auto copy = view->ShapeAt<fw::PixmapShape>(1);
    EXPECT_NE(copy->Image, picture);
    EXPECT_EQ(copy->Image->Width(), 40);
    EXPECT_EQ(copy->Image->Height(), 30);
    EXPECT_EQ(copy->Image->Transparent, 1);
    EXPECT_EQ(picture->Width(), 20);

    view->DrawRotatePictureAt(picture, 0, 0, 20, 10, 90);
    // The turn of 90 degrees is stored as 90 / 57.3 radians.
    EXPECT_DOUBLE_EQ(view->ShapeAt<fw::PixmapShape>(2)->Rotation, 90 / 57.3);

    // None of the four calls records a shape for a null picture, so the count stays at the three
    // above.
    view->DrawPictureAt(nullptr, 0, 0, 10, 10);
    view->DrawRotatePictureAt(nullptr, 0, 0, 10, 10, 5);
    view->DrawPictureAtHiRes(nullptr, 0, 0, 10, 10);
    view->DrawIconAt(nullptr, 0, 0);
    EXPECT_EQ(view->ShapeCount(), 3u);
}

TEST(TextShapesTest, HighResolutionPicturesAreDoubledCopiesCentredInTheBox) {
    auto view = FixedMetricsView::Make();
    auto picture = fw::Picture::Make(20, 10, 32);
    // The copy is twice the picture's width and marked with a resolution of 144. It is centred in
    // the box at 10 + 40 / 2 = 30 and 10 + 30 / 2 = 25.
    view->DrawPictureAtHiRes(picture, 10, 10, 40, 30);
    auto copy = view->ShapeAt<fw::PixmapShape>(0);
    EXPECT_EQ(copy->Image->Width(), 80);
    EXPECT_EQ(copy->Image->HorizontalResolution, 144);
    EXPECT_EQ(copy->X, 30); // the box's centre
    EXPECT_EQ(copy->Y, 25);

    // With a zero box width the picture is recorded unchanged and centred on its own width: 10 +
    // 20 / 2 = 15.
    view->DrawPictureAtHiRes(picture, 10, 10, 0, 30);
    auto unchanged = view->ShapeAt<fw::PixmapShape>(1);
    EXPECT_EQ(unchanged->Image, picture);
    EXPECT_EQ(unchanged->X, 15);
}

TEST(TextShapesTest, IconsAreDrawnAtTheirSizeOrAQuarterOfIt) {
    auto view = FixedMetricsView::Make();
    auto small = fw::Picture::Make(32, 32, 32);
    auto large = fw::Picture::Make(128, 128, 32);
    // The 32-pixel icon keeps scale 1 and the 128-pixel icon gets 0.25, so both cover 32 pixels.
    // Both are centred at 10 + 16 = 26 across, and the large one at 20 + 16 = 36 down.
    view->DrawIconAt(small, 10, 20);
    view->DrawIconAt(large, 10, 20);
    auto a = view->ShapeAt<fw::PixmapShape>(0), b = view->ShapeAt<fw::PixmapShape>(1);
    EXPECT_EQ(a->Scale, 1);
    EXPECT_EQ(b->Scale, 0.25);
    EXPECT_EQ(a->X, 26);
    EXPECT_EQ(b->X, 26);
    EXPECT_EQ(b->Y, 36);
    // Drawing an icon sets its picture's Transparent to 1.
    EXPECT_EQ(small->Transparent, 1);

    view->fScale = 2;
    // A tiny icon is placed at the point times the view scale, 10 x 2 = 20 and 20 x 2 = 40, with
    // no centring, and it takes that scale. The null icon after it records nothing, leaving four
    // shapes.
    view->PlotTinyIcon(10, 20, small);
    view->PlotTinyIcon(1, 1, nullptr);
    auto tiny = view->ShapeAt<fw::PixmapShape>(2);
    EXPECT_EQ(tiny->X, 20);
    EXPECT_EQ(tiny->Y, 40);
    EXPECT_EQ(tiny->Scale, 2);
    EXPECT_EQ(view->ShapeCount(), 4u);
}

} // namespace
