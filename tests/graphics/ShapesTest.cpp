// Vector shapes drawn through Graphics into off-screen pictures.
#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"
#include "framework/core/shapes/ArcShape.h"
#include "framework/core/shapes/CurveShape.h"
#include "framework/core/shapes/FigureShape.h"
#include "framework/core/shapes/Group2D.h"
#include "framework/core/shapes/OvalShape.h"
#include "framework/core/shapes/PixmapShape.h"
#include "framework/core/shapes/RectShape.h"
#include "framework/core/shapes/RoundRectShape.h"
#include "framework/core/shapes/StringShape.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace gfxtest;

namespace {

// Each test builds shapes in one Group2D and draws it into a fresh 80 by 50 picture at depth 32
// that starts white.
class ShapesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pic = fw::Picture::Make(80, 50, 32);
        g = pic->Graphics();
        ASSERT_NE(g, nullptr);
    }

    // Makes a default shape of type T, appends it and returns the shared pointer, so the test sets
    // the fields afterwards and the group draws those values.
    template <class T> std::shared_ptr<T> Add() {
        auto s = std::make_shared<T>();
        group.Append(s);
        return s;
    }

    // "Wide text" in black at size 16, centred on x 40 with its baseline on y 30.
    std::shared_ptr<fw::StringShape> AddWideText() {
        auto text = Add<fw::StringShape>();
        text->Text = "Wide text";
        text->TextSize = 16;
        text->X = 40;
        text->Y = 30;
        text->FillColor = kBlack;
        return text;
    }

    fw::PicturePtr pic;
    fw::Graphics* g = nullptr;
    fw::Group2D group;
};

TEST_F(ShapesTest, GroupKeepsItsShapesInOrder) {
    auto a = Add<fw::RectShape>();
    auto b = Add<fw::StringShape>();
    auto c = Add<fw::CurveShape>();
    // The null is not added: the count stays 3, and an index past the end gives null.
    group.Append(nullptr);
    ASSERT_EQ(group.Count(), 3u);
    EXPECT_EQ(group.Item(0), a);
    EXPECT_NE(std::dynamic_pointer_cast<fw::StringShape>(group.Item(1)), nullptr);
    EXPECT_EQ(group.Item(2), c);
    EXPECT_EQ(group.Item(3), nullptr);
    group.Clear();
    EXPECT_EQ(group.Count(), 0u);
}

TEST_F(ShapesTest, RectangleCentredOnItsPositionWithFillAndBorder) {
    // The view's FrameRect(10, 20, 30, 40): centre (30, 20), 21 by 21 pixels.
    auto r = Add<fw::RectShape>();
    r->X = 30;
    r->Y = 20;
    // A width of 21 about x 30 covers x 20 to 40, both ends included; the red border takes the
    // edge pixels and green fills the inside.
    r->Width = 21;
    r->Height = 21;
    r->FillColor = kGreen;
    r->BorderColor = kRed;
    g->DrawObject(group, 0, 0);
    EXPECT_EQ(pic->Pixel(20, 10), kRed) << "top-left corner";
    EXPECT_EQ(pic->Pixel(40, 30), kRed) << "bottom-right corner, both edges counted";
    EXPECT_EQ(pic->Pixel(41, 30), kWhite);
    EXPECT_EQ(pic->Pixel(19, 20), kWhite);
    EXPECT_EQ(pic->Pixel(21, 11), kGreen);
    EXPECT_EQ(pic->Pixel(30, 20), kGreen);

    // Drawn at an offset, later shapes over earlier ones.
    auto top = Add<fw::RectShape>();
    top->X = 30;
    top->Y = 20;
    top->Width = top->Height = 5;
    top->FillColor = kBlue;
    top->Border = 0;
    g->ClearRect(0, 0, 80, 50);
    // The offset (10, 5) moves the first rectangle's corners to (30, 15) and (50, 35); the blue 5
    // by 5 square, drawn later, covers (40, 25).
    g->DrawObject(group, 10, 5);
    EXPECT_EQ(pic->Pixel(30, 15), kRed);
    EXPECT_EQ(pic->Pixel(40, 25), kBlue);
    EXPECT_EQ(pic->Pixel(35, 20), kGreen);
}

TEST_F(ShapesTest, DrawingStateIsKeptAcrossDrawObject) {
    auto r = Add<fw::RectShape>();
    r->Width = r->Height = 4;
    r->FillColor = kGreen;
    r->BorderWidth = 3;
    g->ForeColor = kBlue;
    g->PenWidth = 2;
    g->TextSize = 17;
    // The shape's green fill and border width of 3 must not remain on g afterwards.
    g->DrawObject(group, 5, 5);
    EXPECT_EQ(g->ForeColor, kBlue);
    EXPECT_EQ(g->PenWidth, 2);
    EXPECT_EQ(g->TextSize, 17);
}

TEST_F(ShapesTest, OpacityScaleAndRotation) {
    auto half = Add<fw::RectShape>();
    half->X = 10;
    half->Y = 10;
    half->Width = half->Height = 9;
    // Fill 50 in black over white gives about 127 grey at the centre.
    half->Fill = 50;
    half->FillColor = kBlack;
    half->Border = 0;

    auto scaled = Add<fw::RectShape>(); // 5 by 5 at scale 2: 10 by 10
    scaled->X = 40;
    scaled->Y = 10;
    scaled->Width = scaled->Height = 5;
    // Scaled, it covers x 35 to 44 and y 5 to 14 about (40, 10).
    scaled->Scale = 2;
    scaled->FillColor = kBlue;
    scaled->Border = 0;

    auto turned = Add<fw::RectShape>(); // 20 wide, 2 high, turned upright
    turned->X = 60;
    turned->Y = 25;
    turned->Width = 20;
    turned->Height = 2;
    // Turned a quarter, the bar about (60, 25) spans y 15 to 34, and x 52, inside the unturned
    // bar, stays white.
    turned->Rotation = M_PI / 2;
    turned->FillColor = kRed;
    turned->Border = 0;

    g->DrawObject(group, 0, 0);
    EXPECT_TRUE(Near(pic->Pixel(10, 10), fw::Color::RGB(127, 127, 127), 3)) << pic->Pixel(10, 10);
    EXPECT_EQ(pic->Pixel(35, 5), kBlue);
    EXPECT_EQ(pic->Pixel(44, 14), kBlue);
    EXPECT_EQ(pic->Pixel(45, 15), kWhite);
    EXPECT_EQ(pic->Pixel(60, 18), kRed) << "the bar stands upright";
    EXPECT_EQ(pic->Pixel(60, 32), kRed);
    EXPECT_EQ(pic->Pixel(52, 25), kWhite);
}

TEST_F(ShapesTest, OvalsArcsAndRoundRectangles) {
    auto oval = Add<fw::OvalShape>();
    oval->X = 15;
    oval->Y = 15;
    // A circle of radius 10 about (15, 15); (6, 6) is about 12.7 away.
    oval->Width = oval->Height = 20;
    oval->Segments = 40;
    oval->FillColor = kGreen;
    oval->Border = 0;

    auto arc = Add<fw::ArcShape>(); // a quarter below right of the centre
    arc->X = 50;
    arc->Y = 20;
    arc->Width = arc->Height = 30;
    arc->StartAngle = 0;
    arc->ArcAngle = M_PI / 2;
    arc->FillColor = kBlue;
    arc->Border = 0;

    auto round = Add<fw::RoundRectShape>();
    round->X = 15;
    // 20 by 15 about (15, 40) spans x 5 to 24 and y about 32 to 47; (5, 33) falls in its rounded
    // top-left corner.
    round->Y = 40;
    round->Width = 20;
    round->Height = 15;
    round->CornerWidth = round->CornerHeight = 10;
    round->FillColor = kRed;
    round->Border = 0;

    g->DrawObject(group, 0, 0);
    EXPECT_EQ(pic->Pixel(15, 15), kGreen);
    EXPECT_EQ(pic->Pixel(6, 6), kWhite) << "outside the circle";
    // The arc is centred on (50, 20) with radius 15: (57, 27) lies below right, (43, 13) above
    // left and (57, 13) above right.
    EXPECT_EQ(pic->Pixel(57, 27), kBlue);
    EXPECT_EQ(pic->Pixel(43, 13), kWhite) << "the arc covers one quarter";
    EXPECT_EQ(pic->Pixel(57, 13), kWhite);
    EXPECT_EQ(pic->Pixel(15, 40), kRed);
    EXPECT_EQ(pic->Pixel(5, 33), kWhite) << "rounded corner";
}

TEST_F(ShapesTest, LinesAndFigures) {
    auto line = Add<fw::CurveShape>();
    line->X = 5;
    line->Y = 10;
    line->X2 = 30;
    line->Y2 = 10;
    line->BorderColor = kBlue;
    // Width 3 about y 10 gives rows 9 to 11 at x 15, checked with one white row on each side.
    line->BorderWidth = 3;

    auto triangle = Add<fw::FigureShape>();
    // The three lines close a right triangle over the lower right half of the square from (40, 10)
    // to (70, 40); (55, 40) lies on its bottom edge.
    triangle->AddLine(40, 40, 70, 40);
    triangle->AddLine(70, 40, 70, 10);
    triangle->AddLine(70, 10, 40, 40);
    triangle->FillColor = kGreen;
    triangle->BorderColor = kBlack;

    g->DrawObject(group, 0, 0);
    for (int y = 8; y <= 12; ++y)
        EXPECT_EQ(pic->Pixel(15, y), y >= 9 && y <= 11 ? kBlue : kWhite) << y;
    EXPECT_EQ(pic->Pixel(65, 35), kGreen);
    EXPECT_EQ(pic->Pixel(45, 15), kWhite) << "the other half of the square";
    EXPECT_EQ(pic->Pixel(55, 40), kBlack) << "the figure's frame";
}

TEST_F(ShapesTest, StringCentredOnXWithItsBaselineOnY) {
    auto text = AddWideText();
    g->DrawObject(group, 0, 0);

    g->TextSize = 16;
    // The same size as the shape gives the width that sets the expected extent about x 40.
    const int w = int(g->StringWidth("Wide text"));
    // Rows 14 to 29 lie above the baseline at 30; each half of the width must hold ink.
    EXPECT_GT(InkCount(*pic, 40 - w / 2, 14, w / 2, 16), 20);
    EXPECT_GT(InkCount(*pic, 40, 14, w / 2 + 1, 16), 20);
    // Two pixels of slack on the left and three on the right allow for the rounding of w / 2.
    EXPECT_EQ(InkCount(*pic, 0, 0, 40 - w / 2 - 2, 50), 0) << "nothing left of the centred text";
    EXPECT_EQ(InkCount(*pic, 40 + w / 2 + 3, 0, 80 - (40 + w / 2 + 3), 50), 0);
    EXPECT_EQ(InkCount(*pic, 0, 0, 80, 12), 0) << "nothing far above the baseline";
}

TEST_F(ShapesTest, StringPaintedAgainAfterItsTextOrFontChangedShowsTheChange) {
    auto text = AddWideText();
    g->DrawObject(group, 0, 0);

    // The changes build on each other, so the last pass draws bold Other at size 20.
    const auto changes = {+[](fw::StringShape& s) { s.Text = "Other"; },
                          +[](fw::StringShape& s) { s.TextSize = 20; },
                          +[](fw::StringShape& s) { s.Bold = true; }};
    for (auto change : changes) {
        change(*text);
        g->ClearRect(0, 0, 80, 50);
        // The repaint into pic must match a first paint into a fresh picture, so nothing from an
        // earlier layout may remain.
        g->DrawObject(group, 0, 0);
        auto fresh = fw::Picture::Make(80, 50, 32);
        fresh->Graphics()->DrawObject(group, 0, 0);
        EXPECT_EQ(DifferentPixels(*pic, *fresh), 0) << text->Text.ToUTF8();
    }
}

TEST_F(ShapesTest, PixmapCentredAndSizedByItsResolution) {
    auto red = fw::Picture::Make(4, 4, 32);
    red->Graphics()->ForeColor = kRed;
    red->Graphics()->FillRect(0, 0, 4, 4);
    auto hiRes = fw::Picture::Make(8, 8, 32);
    hiRes->Graphics()->ForeColor = kBlue;
    hiRes->Graphics()->FillRect(0, 0, 8, 8);
    // At 144 the 8 by 8 picture draws as 4 by 4 about (30, 10), covering x 28 to 31.
    hiRes->HorizontalResolution = hiRes->VerticalResolution = 144;

    auto a = std::make_shared<fw::PixmapShape>(red);
    a->X = 10;
    a->Y = 10;
    group.Append(a);
    auto b = std::make_shared<fw::PixmapShape>(hiRes);
    b->X = 30;
    b->Y = 10;
    group.Append(b);
    group.Append(std::make_shared<fw::PixmapShape>()); // no picture: draws nothing

    g->DrawObject(group, 0, 0);
    // red draws at its own size about (10, 10), covering x and y 8 to 11.
    EXPECT_EQ(pic->Pixel(8, 8), kRed);
    EXPECT_EQ(pic->Pixel(11, 11), kRed);
    EXPECT_EQ(pic->Pixel(12, 10), kWhite);
    EXPECT_EQ(pic->Pixel(7, 10), kWhite);
    EXPECT_EQ(pic->Pixel(28, 8), kBlue) << "8 pixels at 144 dpi draw as 4";
    EXPECT_EQ(pic->Pixel(31, 11), kBlue);
    EXPECT_EQ(pic->Pixel(32, 10), kWhite);
}

TEST_F(ShapesTest, BadSizesEmptyTextsAndMissingFontsDrawWithoutCrash) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Each bad value goes into a size, angle, width or scale of every shape kind; the pixmap shape
    // draws pic into itself.
    for (double v : {-5.0, 0.0, 1e9, 1e300, inf, nan}) {
        auto r = Add<fw::RectShape>();
        r->Width = v;
        r->Height = 10;
        auto o = Add<fw::OvalShape>();
        o->Width = o->Height = v;
        auto a = Add<fw::ArcShape>();
        a->Width = a->Height = 10;
        a->ArcAngle = v;
        auto c = Add<fw::CurveShape>();
        c->X2 = v;
        c->BorderWidth = v;
        auto s = Add<fw::StringShape>();
        s->Text = "x";
        s->TextSize = v;
        s->Scale = v;
        auto p = Add<fw::PixmapShape>();
        p->Image = pic;
        p->Scale = v;
    }
    // A string shape with a missing font and default text, one with text, an empty figure and a
    // figure of one zero-length line follow.
    Add<fw::StringShape>()->TextFont = "No Such Font";
    auto missing = Add<fw::StringShape>();
    missing->Text = "ok";
    missing->TextFont = "No Such Font";
    Add<fw::FigureShape>();
    auto point = Add<fw::FigureShape>();
    point->AddLine(5, 5, 5, 5);
    g->DrawObject(group, 0, 0);
    // The test passes by DrawObject returning.
    SUCCEED();
}

} // namespace
