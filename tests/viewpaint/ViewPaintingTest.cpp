// The view brought into use, its background picture, and painting checked pixel by pixel
// on off-screen pictures and on a canvas's backing image.
#include "framework/core/Guard.h"
#include "framework/core/Picture.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ScrollBar.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewGlobals.h"
#include "view/ViewHelpers.h"

#include <gtest/gtest.h>

namespace {

// kOffPage and kBlack are the view's defaults for the area outside the picture and for the page
// edge. The other colours are plain markers for the pixel checks.
const fw::Color kWhite = fw::Color::RGB(255, 255, 255);
const fw::Color kRed = fw::Color::RGB(255, 0, 0);
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);
const fw::Color kBlue = fw::Color::RGB(0, 0, 255);
const fw::Color kOffPage = fw::Color::RGB(100, 100, 100);
const fw::Color kBlack = fw::Color::RGB(0, 0, 0);

// An off-screen target filled with one colour.
fw::PicturePtr Target(int width, int height, fw::Color color) {
    // A 32-bit picture filled through its graphics and flushed, so Pixel reads the fill.
    auto target = fw::Picture::Make(width, height, 32);
    fw::Graphics* g = target->Graphics();
    EXPECT_NE(g, nullptr);
    g->ForeColor = color;
    g->FillRect(0, 0, width, height);
    g->Flush();
    return target;
}

// Flushing after refreshCanvas makes the painted result readable through Pixel.
void Paint(TView& view, fw::Picture& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    view.refreshCanvas(target.Graphics(), x1, y1, x2, y2);
    target.Graphics()->Flush();
}

// A red 100 x 80 picture with a blue filled square from (20, 20) to (29, 29).
std::shared_ptr<FixedMetricsView> RedViewWithBlueSquare() {
    auto view = FixedMetricsView::Make(100, 80);
    view->SetBackgroundColor(kRed);
    view->fFillColor = kBlue;
    view->fPenColor = kBlue;
    // The rectangle is filled with the fill colour, so its inside is blue too, as the pixel at
    // (25, 25) shows.
    view->FrameRect(20, 20, 29, 29);
    return view;
}

TEST(ViewPaintingTest, IViewSetsTheWorkingValues) {
    auto view = FixedMetricsView::Make(300, 200);
    ASSERT_TRUE(view->fPic);
    EXPECT_EQ(view->fPic->Width(), 300);
    EXPECT_EQ(view->fPic->Height(), 200);
    EXPECT_EQ(view->fPic->Depth(), 32);
    EXPECT_EQ(view->fPic->Pixel(150, 100), kWhite);
    EXPECT_EQ(view->fObjects->Count(), 0u);
    EXPECT_TRUE(view->fEnableDraw);
    EXPECT_EQ(view->fScale, 1.0f);
    EXPECT_EQ(view->fInverseScale, 1.0f);
    EXPECT_EQ(view->fPenColor, kBlack);
    EXPECT_EQ(view->fPenWidth, 1);
    EXPECT_EQ(view->fFillColor, kWhite);
    EXPECT_EQ(view->fOpacity, 100);
    EXPECT_FALSE(view->fDash);
    EXPECT_EQ(view->fDashLen, 3);
    EXPECT_EQ(view->fOffPageColor, kOffPage);
    EXPECT_EQ(view->fPageEdgeColor, kBlack);
    EXPECT_TRUE(view->fTextFont.IsEmpty());
    EXPECT_EQ(view->fTextSize, 0);
    // IView also makes this view the global drawing view.
    EXPECT_TRUE(view->fTimer);
    EXPECT_EQ(ViewConst::gView, view.get());

    // A zero width makes no picture, but both sizes are still stored.
    auto flat = FixedMetricsView::Make(0, 50);
    EXPECT_FALSE(flat->fPic);
    EXPECT_EQ(flat->fPicWidth, 0);
    EXPECT_EQ(flat->fPicHeight, 50);
    flat.reset();
    EXPECT_EQ(ViewConst::gView, nullptr); // a destroyed view is no longer the drawing view
}

TEST(ViewPaintingTest, PicturePartThenShapesAndCornersInAnyOrder) {
    auto view = RedViewWithBlueSquare();
    auto a = Target(120, 100, kGreen), b = Target(120, 100, kGreen);
    Paint(*view, *a, 0, 0, 120, 100);
    // The second paint names its corners in reverse order and must give the same pixels as the
    // first.
    Paint(*view, *b, 120, 100, 0, 0);
    EXPECT_EQ(a->Pixel(5, 5), kRed);
    EXPECT_EQ(a->Pixel(25, 25), kBlue);
    EXPECT_EQ(a->Pixel(99, 79), kRed);
    EXPECT_EQ(a->Pixel(100, 50), kGreen); // right of the picture nothing is copied
    // Below the picture's 80 rows nothing is copied either.
    EXPECT_EQ(a->Pixel(50, 80), kGreen);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(a->Pixel(x, y), b->Pixel(x, y)) << x << "," << y;
}

TEST(ViewPaintingTest, RegionsCopyOnlyTheirPartButEveryShape) {
    auto view = RedViewWithBlueSquare();
    auto target = Target(120, 100, kGreen);
    // Only the region from x 90 to 120 and y 0 to 10 is painted. The picture covers it up to x 99.
    Paint(*view, *target, 90, 0, 120, 10);
    EXPECT_EQ(target->Pixel(95, 5), kRed);
    EXPECT_EQ(target->Pixel(100, 5), kGreen);
    EXPECT_EQ(target->Pixel(50, 50), kGreen); // outside the region the picture is not copied
    EXPECT_EQ(target->Pixel(25, 25), kBlue);  // the shape list is drawn whole

    auto past = Target(120, 100, kGreen);
    // The region starts at x 100, beyond the 100-pixel picture, so no picture pixel is copied, yet
    // the square is still drawn.
    Paint(*view, *past, 100, 0, 120, 100);
    EXPECT_EQ(past->Pixel(99, 5), kGreen);
    EXPECT_EQ(past->Pixel(25, 25), kBlue);
}

TEST(ViewPaintingTest, DrawGateHoldsPaintingButNotRecording) {
    auto view = RedViewWithBlueSquare();
    // Painting is held, but FrameRect still records. The green square shows once painting is on
    // again.
    view->fEnableDraw = false;
    view->fFillColor = kGreen;
    view->FrameRect(50, 50, 59, 59);
    auto target = Target(120, 100, kWhite);
    Paint(*view, *target, 0, 0, 120, 100);
    view->refreshCanvas(nullptr, 0, 0, 1, 1); // nothing happens, not even the null graphics error
    EXPECT_EQ(target->Pixel(5, 5), kWhite);
    view->fEnableDraw = true;
    Paint(*view, *target, 0, 0, 120, 100);
    EXPECT_EQ(target->Pixel(55, 55), kGreen);
    // With painting on, a null graphics raises.
    EXPECT_THROW(view->refreshCanvas(nullptr, 0, 0, 1, 1), fw::NilObjectException);
}

TEST(ViewPaintingTest, ScrollValuesMoveThePictureSourceAndTheShapes) {
    auto canvas = std::make_shared<fw::Canvas>();
    canvas->SetBounds(0, 0, 50, 50);
    auto xBar = std::make_shared<fw::ScrollBar>(), yBar = std::make_shared<fw::ScrollBar>();
    FixedMetricsView view;
    view.IView(xBar.get(), yBar.get(), canvas.get(), 200, 200);
    view.SetBackgroundColor(kRed);
    view.fPic->SetPixel(30, 40, kGreen);
    view.fFillColor = kBlue;
    view.FrameRect(50, 40, 54, 44); // x 40..44, y 50..54
    xBar->SetValue(30);
    yBar->SetValue(40);
    auto target = Target(60, 60, kWhite);
    // With bar values 30 and 40 the picture is copied from (30, 40), so the green pixel lands at
    // (0, 0). The shapes shift the same way: 40..44 and 50..54 become 10..14.
    Paint(view, *target, 0, 0, 50, 50);
    EXPECT_EQ(target->Pixel(0, 0), kGreen);
    EXPECT_EQ(target->Pixel(12, 12), kBlue);
    EXPECT_EQ(target->Pixel(49, 49), kRed);
    // Outside the 50 x 50 region the target keeps its white.
    EXPECT_EQ(target->Pixel(55, 55), kWhite);
}

TEST(ViewPaintingTest, SetPicSizeMakesAFreshPictureOrKeepsTheOldOneForAZeroSize) {
    auto view = FixedMetricsView::Make(100, 80);
    auto first = view->fPic;
    first->SetPixel(5, 5, kRed);
    // Even the same size gives a new white picture, and the red pixel is gone.
    view->SetPicSize(100, 80);
    EXPECT_NE(view->fPic, first);
    EXPECT_EQ(view->fPic->Pixel(5, 5), kWhite);

    // A zero width keeps the old 100-wide picture but stores the new sizes, and painting then
    // copies no picture pixels.
    view->SetPicSize(0, 100);
    EXPECT_EQ(view->fPicWidth, 0);
    EXPECT_EQ(view->fPicHeight, 100);
    EXPECT_EQ(view->fPic->Width(), 100);
    auto target = Target(120, 100, kGreen);
    Paint(*view, *target, 0, 0, 120, 100);
    EXPECT_EQ(target->Pixel(5, 5), kGreen);

    auto bare = FixedMetricsView::Make(0, 0);
    // A background colour set before any picture exists fills the picture made later.
    bare->SetBackgroundColor(kBlue);
    bare->SetPicSize(10, 10);
    EXPECT_EQ(bare->fPic->Pixel(5, 5), kBlue);
}

TEST(ViewPaintingTest, BackgroundFillsOutsideThePictureAndDrawsThePageEdge) {
    auto canvas = std::make_shared<fw::Canvas>();
    canvas->SetBounds(0, 0, 120, 100);
    auto plain = FixedMetricsView::Make(100, 80);
    plain->fCanvas = canvas.get();
    auto target = Target(120, 100, kWhite);
    // With no bars, only the corner to the right of and below the picture gets the off-page
    // colour; the strips beside the picture stay white.
    plain->refreshBackground(target->Graphics());
    target->Graphics()->Flush();
    EXPECT_EQ(target->Pixel(110, 90), kOffPage);
    EXPECT_EQ(target->Pixel(110, 10), kWhite);
    EXPECT_EQ(target->Pixel(10, 90), kWhite);

    auto xBar = std::make_shared<fw::ScrollBar>(), yBar = std::make_shared<fw::ScrollBar>();
    FixedMetricsView scrolled;
    // With bars, both strips take the off-page colour and a black page edge is drawn at x 100 and
    // y 80. The target's pen width of 3 is still 3 afterwards.
    scrolled.IView(xBar.get(), yBar.get(), canvas.get(), 100, 80);
    auto framed = Target(120, 100, kWhite);
    framed->Graphics()->PenWidth = 3;
    scrolled.refreshBackground(framed->Graphics());
    framed->Graphics()->Flush();
    EXPECT_EQ(framed->Pixel(110, 10), kOffPage);
    EXPECT_EQ(framed->Pixel(10, 90), kOffPage);
    EXPECT_EQ(framed->Pixel(100, 10), kBlack);
    EXPECT_EQ(framed->Pixel(10, 80), kBlack);
    EXPECT_EQ(framed->Pixel(50, 50), kWhite);
    EXPECT_EQ(framed->Graphics()->PenWidth, 3);

    scrolled.fCanvas = nullptr;
    // A background refresh with no canvas raises.
    EXPECT_THROW(scrolled.refreshBackground(framed->Graphics()), fw::NilObjectException);
}

TEST(ViewPaintingTest, CanvasPaintHandlerShowsTheView) {
    auto canvas = std::make_shared<fw::Canvas>();
    canvas->SetBounds(0, 0, 100, 80);
    auto view = RedViewWithBlueSquare();
    view->fCanvas = canvas.get();
    // Every refresh of the canvas paints the view over the canvas's whole size into its backing
    // image.
    canvas->Paint = [&view](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
        view->refreshCanvas(&g, 0, 0, c.Width(), c.Height());
    };
    canvas->Refresh(true);
    EXPECT_EQ(canvas->Backing().Pixel(5, 5), kRed);
    EXPECT_EQ(canvas->Backing().Pixel(25, 25), kBlue);

    // A temporary list painted over the picture, then the full list back.
    view->CanvasSave();
    view->fFillColor = kGreen;
    view->FrameRect(0, 0, 9, 9);
    canvas->Refresh(true);
    EXPECT_EQ(canvas->Backing().Pixel(5, 5), kGreen);
    // The blue square of the saved list is absent while the temporary list is in use.
    EXPECT_EQ(canvas->Backing().Pixel(25, 25), kRed);
    view->CanvasRestore();
    // Restoring brings back the one-shape list and drops the temporary square.
    EXPECT_EQ(view->fObjects->Count(), 1u);
    canvas->Refresh(true);
    EXPECT_EQ(canvas->Backing().Pixel(5, 5), kRed);
    EXPECT_EQ(canvas->Backing().Pixel(25, 25), kBlue);
}

TEST(ViewPaintingTest, ScaleSwitchAndHooks) {
    auto view = FixedMetricsView::Make();
    view->fScale = 2;
    // Two disables and one enable leave fScale at 1, not at the 2 set before them.
    view->DisableScaling();
    view->DisableScaling();
    view->EnableScaling();
    EXPECT_EQ(view->fScale, 1.0f);

    struct Redrawn : FixedMetricsView {
        int redraws = 0;
        void ForceRedraw() override { redraws += 1; }
    } redrawn;
    // One mouse command gives exactly one forced redraw.
    redrawn.DoMouseCommand(1, 2);
    EXPECT_EQ(redrawn.redraws, 1);
    redrawn.DoSetupMenus(); // no document: nothing to forward to
}

} // namespace
