// Graphics drawing into off-screen pictures, checked pixel by pixel. No display is opened.
#include "framework/core/Graphics.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/FolderItem.h"
#include "framework/core/Picture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace gfxtest;

namespace {

// Each test draws into its own 60 by 40 picture at depth 32, which starts white and has no alpha,
// through the Graphics taken from it; TearDown then checks that the drawing left the display
// unopened.
class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pic = fw::Picture::Make(60, 40, 32);
        g = pic->Graphics();
        // A fatal assertion in SetUp stops the test before its body runs, so the bodies use g
        // without a null check.
        ASSERT_NE(g, nullptr) << "the drawing library did not load";
    }
    void TearDown() override {
        EXPECT_EQ(fw::DisplayIfOpen(), nullptr) << "drawing must not open the display";
    }

    fw::PicturePtr pic;
    fw::Graphics* g = nullptr;
};

TEST_F(GraphicsTest, NewPicturesAndTheirProperties) {
    EXPECT_EQ(pic->Width(), 60);
    EXPECT_EQ(pic->Height(), 40);
    EXPECT_EQ(pic->Depth(), 32);
    EXPECT_FALSE(pic->HasAlphaChannel());
    EXPECT_EQ(pic->Pixel(0, 0), kWhite) << "a picture of a given depth starts white";
    EXPECT_EQ(g->Width(), 60);

    // Make without a depth gives a picture with an alpha channel, which starts fully transparent
    // rather than white.
    auto alpha = fw::Picture::Make(5, 5);
    EXPECT_TRUE(alpha->HasAlphaChannel());
    EXPECT_EQ(alpha->Pixel(2, 2).alpha, 0) << "a picture with alpha starts transparent";
    EXPECT_EQ(alpha->HorizontalResolution, 72);

    // Zero or negative sizes give a picture with no Graphics whose pixels read as transparent;
    // each is still passed to DrawPicture.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}}) {
        auto empty = fw::Picture::Make(w, h, 32);
        EXPECT_EQ(empty->Graphics(), nullptr) << w << "x" << h;
        EXPECT_EQ(empty->Pixel(0, 0).alpha, 0);
        g->DrawPicture(*empty, 0, 0); // draws nothing, no crash
    }
}

TEST_F(GraphicsTest, FilledAndFramedRectangles) {
    g->ForeColor = kRed;
    // FillRect takes x, y, width and height, covering x 5 to 14 and y 5 to 12; the right and
    // bottom pixels checked next lie just outside.
    g->FillRect(5, 5, 10, 8);
    EXPECT_EQ(pic->Pixel(5, 5), kRed);
    EXPECT_EQ(pic->Pixel(14, 12), kRed);
    EXPECT_EQ(pic->Pixel(15, 12), kWhite) << "the right edge is not part of the rectangle";
    EXPECT_EQ(pic->Pixel(14, 13), kWhite);
    EXPECT_EQ(pic->Pixel(4, 5), kWhite);

    g->ForeColor = kBlue;
    g->PenWidth = 2;
    g->PenHeight = 1;
    // With pen 2 by 1, the frame of x 20 to 29 and y 5 to 14 draws its side edges two pixels wide
    // (20 to 21 and 28 to 29) and its top and bottom one row high, all inside the rectangle.
    g->DrawRect(20, 5, 10, 10);
    EXPECT_EQ(pic->Pixel(20, 10), kBlue);
    EXPECT_EQ(pic->Pixel(21, 10), kBlue) << "the pen width thickens the left edge";
    EXPECT_EQ(pic->Pixel(22, 10), kWhite) << "the frame is not filled";
    EXPECT_EQ(pic->Pixel(25, 5), kBlue);
    EXPECT_EQ(pic->Pixel(25, 6), kWhite) << "the pen height of 1 keeps the top edge thin";
    EXPECT_EQ(pic->Pixel(29, 14), kBlue);
    EXPECT_EQ(pic->Pixel(30, 14), kWhite);

    // Black at alpha 128 over white leaves about 255 × 127/255 = 127 in each channel, checked
    // within 3.
    g->ForeColor = fw::Color{0, 0, 0, 128};
    g->FillRect(40, 0, 5, 5);
    EXPECT_TRUE(Near(pic->Pixel(42, 2), fw::Color::RGB(127, 127, 127), 3)) << pic->Pixel(42, 2);
    g->PenWidth = g->PenHeight = 2;
    g->DrawRect(50, 0, 8, 8);
    // If the overlapping edges were blended separately, the corner would be covered twice and drop
    // to about 127 × 127/255 = 63.
    EXPECT_TRUE(Near(pic->Pixel(50, 0), fw::Color::RGB(127, 127, 127), 3)) << "a corner is blended once";
    EXPECT_TRUE(Near(pic->Pixel(57, 4), fw::Color::RGB(127, 127, 127), 3));
    // The right edge at pen 2 spans x 56 to 57, so x 55 is in the hollow inside.
    EXPECT_EQ(pic->Pixel(55, 4), kWhite);

    g->ClearRect(0, 0, 60, 40);
    EXPECT_EQ(pic->Pixel(5, 5), kWhite) << "clearing a picture without alpha makes it white";

    g->ForeColor = kGreen;
    // A 20 by 20 rectangle with 10 by 10 corners: (0, 0) falls in a cut corner, (10, 0) on the
    // straight top edge.
    g->FillRoundRect(0, 0, 20, 20, 10, 10);
    EXPECT_EQ(pic->Pixel(10, 10), kGreen);
    EXPECT_EQ(pic->Pixel(0, 0), kWhite) << "the corner is rounded off";
    EXPECT_EQ(pic->Pixel(10, 0), kGreen);
}

TEST_F(GraphicsTest, Ovals) {
    g->ForeColor = kGreen;
    // A circle of radius 10 about (10, 10); (1, 1) and (18, 18) lie about 12.7 and 11.3 from the
    // centre.
    g->FillOval(0, 0, 20, 20);
    EXPECT_EQ(pic->Pixel(10, 10), kGreen);
    EXPECT_EQ(pic->Pixel(10, 1), kGreen);
    EXPECT_EQ(pic->Pixel(1, 1), kWhite) << "outside the circle";
    EXPECT_EQ(pic->Pixel(18, 18), kWhite);

    g->ForeColor = kBlack;
    g->PenWidth = 2;
    // The 2-pixel outline of the circle about (40, 10) covers rows 0 and 1 at x 40; the tolerance
    // of 16 allows for smoothed edges.
    g->DrawOval(30, 0, 20, 20);
    EXPECT_EQ(pic->Pixel(40, 10), kWhite) << "a framed oval is hollow";
    EXPECT_TRUE(Near(pic->Pixel(40, 0), kBlack, 16)) << pic->Pixel(40, 0);
    EXPECT_TRUE(Near(pic->Pixel(40, 1), kBlack, 16)) << pic->Pixel(40, 1);
    EXPECT_EQ(pic->Pixel(40, 3), kWhite);

    // A quarter wedge below and right of the centre (angles run clockwise on screen).
    g->ClearRect(0, 0, 60, 40);
    g->ForeColor = kRed;
    // The circle is centred on (20, 20) with radius 20; the sweep from 0 through π/2 covers the
    // lower right quarter, so (28, 28) is inside and both upper points are not.
    g->FillArc(0, 0, 40, 40, 0, M_PI / 2);
    EXPECT_EQ(pic->Pixel(28, 28), kRed);
    EXPECT_EQ(pic->Pixel(12, 12), kWhite);
    EXPECT_EQ(pic->Pixel(28, 12), kWhite);
}

TEST_F(GraphicsTest, LinesFollowThePenWidth) {
    struct Case {
        double pen;
        int first, last; // rows covered at x = 15
    };
    // Pen 1 covers row 10 only and pen 3 rows 9 to 11, centred on the line's y; the inner loop
    // also checks one row above and one below each band.
    for (Case c : {Case{1, 10, 10}, Case{3, 9, 11}}) {
        g->ClearRect(0, 0, 60, 40);
        g->ForeColor = kBlack;
        g->PenWidth = c.pen;
        g->DrawLine(5, 10, 25, 10);
        for (int y = c.first - 1; y <= c.last + 1; ++y) {
            bool inside = y >= c.first && y <= c.last;
            EXPECT_EQ(pic->Pixel(15, y), inside ? kBlack : kWhite) << "pen " << c.pen << " row " << y;
        }
        EXPECT_EQ(pic->Pixel(5, 10), kBlack) << "both end pixels belong to the line";
        EXPECT_EQ(pic->Pixel(25, 10), kBlack);
        // x 27 is two past the end point, so the ends do not run past it even at pen 3.
        EXPECT_EQ(pic->Pixel(27, 10), kWhite);
    }
    g->ClearRect(0, 0, 60, 40);
    g->PenWidth = 1;
    // At pen 1 the vertical line covers column 30 alone.
    g->DrawLine(30, 5, 30, 30);
    EXPECT_EQ(pic->Pixel(30, 20), kBlack);
    EXPECT_EQ(pic->Pixel(31, 20), kWhite);
}

TEST_F(GraphicsTest, TextIsDrawnAndMeasuredInItsFontState) {
    auto big = fw::Picture::Make(300, 100, 32);
    fw::Graphics& t = *big->Graphics();
    t.TextSize = 50;
    // Line height at size 50 is expected from 50 up to 75, with an ascent above 30 that is only
    // part of it.
    const double height = t.TextHeight();
    EXPECT_GE(height, 50) << "a size of 50 is 50 pixels";
    EXPECT_LT(height, 75);
    EXPECT_GT(t.TextAscent(), 30);
    EXPECT_LT(t.TextAscent(), height);

    t.TextSize = 20;
    // Measured before Bold is set; plain is reused below as the width of the drawn Hello.
    const double plain = t.StringWidth("Hello");
    EXPECT_GT(plain, 20);
    EXPECT_LT(t.StringWidth("Hel"), plain);
    EXPECT_EQ(t.StringWidth(""), 0);
    t.Bold = true;
    EXPECT_GT(t.StringWidth("Hello"), plain);
    t.Bold = false;

    t.TextFont = "Monaco";
    EXPECT_DOUBLE_EQ(t.StringWidth("iiii"), t.StringWidth("MMMM")) << "Monaco is a monospace font";
    t.TextFont = "System";
    EXPECT_NE(t.StringWidth("iiii"), t.StringWidth("MMMM"));
    t.TextFont = "No Such Font Family";
    EXPECT_GT(t.StringWidth("Hello"), 0) << "an unknown font falls back";

    t.TextFont = "";
    t.ForeColor = kBlack;
    t.DrawString("Hello", 10, 40);
    // A band 25 rows high above the baseline at y 40, as wide as the measured text.
    const int ink = InkCount(*big, 10, 40 - 25, int(plain), 25);
    EXPECT_GT(ink, 50) << "glyphs above the baseline";
    EXPECT_EQ(InkCount(*big, 0, 0, 9, 100), 0) << "nothing left of the text";
    // The band starts 3 pixels past the measured end, so the width must cover every glyph.
    EXPECT_EQ(InkCount(*big, 10 + int(plain) + 3, 0, 100, 100), 0) << "nothing right of its width";

    // Underline puts ink below the baseline of a letter without descender.
    t.DrawString("ooo", 150, 40);
    // Rows 41 to 46 under the first ooo; the clear then removes it, and Hello, before the
    // underlined draw at the same spot.
    const int before = InkCount(*big, 150, 41, 40, 6);
    t.ClearRect(0, 0, 300, 100);
    t.Underline = true;
    t.DrawString("ooo", 150, 40);
    EXPECT_GT(InkCount(*big, 150, 41, 40, 6), before + 10);

    // The explicit length of 3 keeps the zero byte and the b in the text passed to StringWidth.
    EXPECT_GT(t.StringWidth(std::string("a\0b", 3)), t.StringWidth("a"))
        << "a zero byte does not end the text";

    t.Italic = true;
    t.TextSize = -3; // the default size
    EXPECT_GT(t.TextHeight(), 10);
}

// Text is laid out once for a measure followed by a draw of the same text; whatever
// changes between them (the text or any part of the font state) is drawn as it is then.
TEST_F(GraphicsTest, TextDrawnAfterAMeasureInAnotherStateIsDrawnInTheNewState) {
    // Each case names a change run between the measure and the draw, and the text drawn after it.
    struct Case {
        const char* name;
        void (*change)(fw::Graphics&); // between the measure of "Hello" and the draw
        const char* drawn;
    };
    const Case cases[] = {
        {"same text and state", [](fw::Graphics&) {}, "Hello"},
        {"other text", [](fw::Graphics&) {}, "World"},
        {"longer text", [](fw::Graphics&) {}, "Hello!"},
        {"size", [](fw::Graphics& t) { t.TextSize = 26; }, "Hello"},
        {"bold", [](fw::Graphics& t) { t.Bold = true; }, "Hello"},
        {"italic", [](fw::Graphics& t) { t.Italic = true; }, "Hello"},
        {"underline", [](fw::Graphics& t) { t.Underline = true; }, "Hello"},
        {"font", [](fw::Graphics& t) { t.TextFont = "Monaco"; }, "Hello"},
        {"a measure of another text", [](fw::Graphics& t) { t.StringWidth("Other"); }, "Hello"},
        {"a draw of another text",
         [](fw::Graphics& t) {
             t.DrawString("Other", 5, 28);
             t.ClearRect(0, 0, 120, 40);
         },
         "Hello"},
        {"a line height",
         [](fw::Graphics& t) {
             t.TextSize = 30;
             t.TextHeight();
             t.TextSize = 20;
         },
         "Hello"},
    };
    // used goes through a draw, a clear and a measure of Hello before the change, while fresh sees
    // only the change and the draw; any layout kept from the measure would make the two pictures
    // differ.
    for (const Case& c : cases) {
        auto used = fw::Picture::Make(120, 40, 32), fresh = fw::Picture::Make(120, 40, 32);
        fw::Graphics& u = *used->Graphics();
        u.TextSize = 20;
        u.DrawString("Hello", 5, 28);
        // The clear wipes the first draw, so only the final draw leaves ink on used.
        u.ClearRect(0, 0, 120, 40);
        u.StringWidth("Hello");
        c.change(u);
        u.DrawString(c.drawn, 5, 28);

        fw::Graphics& f = *fresh->Graphics();
        f.TextSize = 20;
        c.change(f);
        f.DrawString(c.drawn, 5, 28);
        // fresh must hold ink, so two blank pictures cannot pass the comparison.
        EXPECT_GT(InkCount(*fresh, 0, 0, 120, 40), 50) << c.name;
        EXPECT_EQ(DifferentPixels(*used, *fresh), 0) << c.name;
    }
}

TEST_F(GraphicsTest, PictureScaledIntoARectangle) {
    auto src = fw::Picture::Make(2, 2);
    src->SetPixel(0, 0, kRed);
    src->SetPixel(1, 0, kGreen);
    src->SetPixel(0, 1, kBlue);
    src->SetPixel(1, 1, kBlack);

    // Each source pixel becomes a 10 by 10 block from (10, 10); the points at 11 and 28 sit inside
    // the blocks, away from the smoothed middle.
    g->DrawPicture(*src, 10, 10, 20, 20, 0, 0, 2, 2);
    EXPECT_TRUE(Near(pic->Pixel(11, 11), kRed)) << pic->Pixel(11, 11);
    EXPECT_TRUE(Near(pic->Pixel(28, 11), kGreen)) << pic->Pixel(28, 11);
    EXPECT_TRUE(Near(pic->Pixel(11, 28), kBlue)) << pic->Pixel(11, 28);
    EXPECT_TRUE(Near(pic->Pixel(28, 28), kBlack)) << pic->Pixel(28, 28);
    EXPECT_EQ(pic->Pixel(9, 9), kWhite) << "nothing outside the destination";
    EXPECT_EQ(pic->Pixel(30, 30), kWhite);

    // Without a source rectangle the whole picture is scaled.
    g->DrawPicture(*src, 40, 30, 10, 10);
    EXPECT_TRUE(Near(pic->Pixel(40, 30), kRed)) << pic->Pixel(40, 30);
    EXPECT_TRUE(Near(pic->Pixel(49, 39), kBlack)) << pic->Pixel(49, 39);

    // A source rectangle picks a part of the picture.
    g->DrawPicture(*src, 40, 10, 10, 10, 1, 0, 1, 1);
    EXPECT_EQ(pic->Pixel(40, 10), kGreen);
    EXPECT_EQ(pic->Pixel(49, 19), kGreen);

    // The same size on whole pixels copies exactly.
    auto copy = fw::Picture::Make(60, 40, 32);
    // A same-size copy of the whole 60 by 40 picture at (0, 0).
    copy->Graphics()->DrawPicture(*pic, 0, 0);
    EXPECT_EQ(copy->Pixel(28, 28), pic->Pixel(28, 28));
    EXPECT_EQ(copy->Pixel(40, 10), kGreen);
}

TEST_F(GraphicsTest, TransparentWhiteAndAlphaPictures) {
    // The 32-bit icon starts white with a black 2 by 2 square at (1, 1), and is drawn over an
    // all-red picture.
    auto icon = fw::Picture::Make(4, 4, 32);
    icon->Graphics()->ForeColor = kBlack;
    icon->Graphics()->FillRect(1, 1, 2, 2);
    g->ForeColor = kRed;
    g->FillRect(0, 0, 60, 40);

    g->DrawPicture(*icon, 0, 0);
    EXPECT_EQ(pic->Pixel(0, 0), kWhite) << "without Transparent white is drawn";
    icon->Transparent = 1;
    g->DrawPicture(*icon, 10, 0);
    EXPECT_EQ(pic->Pixel(10, 0), kRed) << "with Transparent white is left out";
    EXPECT_EQ(pic->Pixel(11, 1), kBlack);

    auto alpha = fw::Picture::Make(4, 4); // transparent
    alpha->SetPixel(0, 0, kBlue);
    g->DrawPicture(*alpha, 20, 0);
    EXPECT_EQ(pic->Pixel(20, 0), kBlue);
    EXPECT_EQ(pic->Pixel(21, 0), kRed);

    // At opacity 0.5 the blue pixel over red gives about 127.5 in red and in blue, checked against
    // 128 within 3.
    g->DrawPicture(*alpha, 30, 0, 4, 4, 0, 0, 4, 4, 0.5);
    EXPECT_TRUE(Near(pic->Pixel(30, 0), fw::Color::RGB(128, 0, 128), 3)) << pic->Pixel(30, 0);
}

TEST_F(GraphicsTest, ClippingAndTransformations) {
    g->Save();
    // The clip lets only x and y 0 to 9 of the whole-picture fill through.
    g->ClipRect(0, 0, 10, 10);
    g->ForeColor = kBlack;
    g->FillRect(0, 0, 60, 40);
    g->Restore();
    EXPECT_EQ(pic->Pixel(5, 5), kBlack);
    EXPECT_EQ(pic->Pixel(15, 15), kWhite);

    g->FillRect(20, 20, 2, 2);
    EXPECT_EQ(pic->Pixel(21, 21), kBlack) << "Restore lifts the clip";

    g->Save();
    // Translate shifts later drawing by 40, so the rectangle at (0, 0) lands on x 40 to 44.
    g->Translate(40, 0);
    g->ForeColor = kRed;
    g->FillRect(0, 0, 5, 5);
    g->Restore();
    EXPECT_EQ(pic->Pixel(42, 2), kRed);

    // The colour holds across a Restore that brings back an older source.
    g->ForeColor = kBlue;
    g->FillRect(50, 0, 1, 1);
    g->Save();
    g->ForeColor = kRed;
    g->FillRect(51, 0, 1, 1);
    g->Restore();
    // This fill uses red, the colour set inside Save, not the blue from before it.
    g->FillRect(52, 0, 1, 1);
    EXPECT_EQ(pic->Pixel(50, 0), kBlue);
    EXPECT_EQ(pic->Pixel(52, 0), kRed);
}

TEST_F(GraphicsTest, BadInputDrawsNothingAndDoesNotCrash) {
    g->ForeColor = kBlack;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Each value goes into sizes, angles and coordinates; the loop passes by returning, as nothing
    // is checked inside it.
    for (double v : {-10.0, 0.0, 1e12, inf, nan}) {
        g->FillOval(5, 5, v, v);
        g->DrawRoundRect(5, 5, v, 10, v, v);
        g->FillArc(5, 5, 10, 10, v, v);
        g->DrawLine(v, 5, 10, v);
        g->DrawRect(5, 5, 10, v);
        // pic is also the source here, so it draws into itself.
        g->DrawPicture(*pic, 0, 0, v, v, 0, 0, 10, 10);
    }
    // The corners at ±1e12 are finite but far outside the picture.
    g->FillRect(-1e12, -1e12, 2e12, 2e12);
    EXPECT_EQ(pic->Pixel(30, 30), kBlack) << "a huge rectangle still covers the picture";
}

TEST_F(GraphicsTest, PngBytesRoundTrip) {
    g->ForeColor = kRed;
    g->FillRect(0, 0, 10, 10);
    std::string png = pic->ToPNG();
    ASSERT_GT(png.size(), 8u);
    // A PNG signature has one byte and then the letters PNG.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto back = fw::Picture::FromPNG(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 60);
    EXPECT_EQ(back->Height(), 40);
    EXPECT_EQ(back->Pixel(5, 5), kRed);
    EXPECT_EQ(back->Pixel(20, 20), kWhite);

    // Fully transparent except for one opaque blue pixel, so both alpha values must survive the
    // round trip.
    auto alpha = fw::Picture::Make(3, 3);
    alpha->SetPixel(1, 1, fw::Color{0, 0, 255, 255});
    auto alphaBack = fw::Picture::FromPNG(alpha->ToPNG());
    ASSERT_NE(alphaBack, nullptr);
    EXPECT_EQ(alphaBack->Pixel(0, 0).alpha, 0);
    EXPECT_EQ(alphaBack->Pixel(1, 1), kBlue);

    EXPECT_EQ(fw::Picture::FromPNG(""), nullptr);
    EXPECT_EQ(fw::Picture::FromPNG("not a picture at all"), nullptr);
    // Half the bytes of a valid encoding.
    EXPECT_EQ(fw::Picture::FromPNG(png.substr(0, png.size() / 2)), nullptr) << "a cut-off file";
    // huge keeps the rest of the valid encoding, so only the eight replaced bytes at offset 16 can
    // make it fail.
    std::string huge = png;
    huge.replace(16, 8, std::string("\x00\x00\x7f\xff\x00\x00\x7f\xff", 8));
    EXPECT_EQ(fw::Picture::FromPNG(huge), nullptr) << "a header that claims 32767 by 32767 pixels";
}

TEST_F(GraphicsTest, ResourcePicturesAreKeptAndFailedLoadsRetried) {
    namespace fs = std::filesystem;
    // Resources come from a folder beside the executable, named after it with " Resources"
    // appended.
    const fs::path exe(fw::ExecutablePath().ToUTF8());
    const fs::path folder = exe.parent_path() / (exe.filename().string() + " Resources");
    fs::create_directories(folder);
    const fs::path file = folder / "gfxtest-dot.png";
    // Removing the file and forgetting resources first keeps leftovers from earlier runs or tests
    // out of the check.
    fs::remove(file);
    fw::Picture::ForgetResources();

    // The file does not exist yet, so this first load fails.
    EXPECT_EQ(fw::Picture::FromResource("gfxtest-dot.png"), nullptr);
    // Writes the fixture's 60 by 40 picture as the resource.
    std::ofstream(file, std::ios::binary) << pic->ToPNG();
    auto first = fw::Picture::FromResource("gfxtest-dot.png");
    ASSERT_NE(first, nullptr) << "a failed load is tried again";
    EXPECT_EQ(first->Width(), 60);
    fs::remove(file);
    // The file is gone, so the same pointer can only come from the kept copy.
    EXPECT_EQ(fw::Picture::FromResource("gfxtest-dot.png"), first) << "a loaded picture is kept";
    EXPECT_EQ(fw::Picture::FromResource("../gfxtest-dot.png"), nullptr);
    EXPECT_EQ(fw::Picture::FromResource(""), nullptr);
    // Forgets the kept picture so it does not reach later tests, then removes the folder.
    fw::Picture::ForgetResources();
    fs::remove(folder);
}

} // namespace
