// Scroll-bar arithmetic: fitting the bars, following a moved bar, the visible part, and
// bringing a point into view; plus the click capture that reads the bars.
#include "framework/core/Guard.h"
#include "framework/core/Picture.h"
#include "framework/core/Ticks.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/ScrollBar.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewGlobals.h"
#include "view/ViewHelpers.h"

#include <gtest/gtest.h>

namespace {

using Rect = std::array<int64_t, 4>;

class ViewScrollingTest : public ::testing::Test {
  protected:
    // A view of a picture of the given size on a canvas of the given size, with two bars
    // as long as the canvas's sides.
    void Open(int64_t picWidth, int64_t picHeight, int canvasWidth, int canvasHeight) {
        // The canvas bounds are set before IView, which reads them to fit the bars. The x bar lies
        // under the canvas and the y bar to its right, each 16 pixels thick.
        canvas->SetBounds(0, 0, canvasWidth, canvasHeight);
        xBar->SetBounds(0, canvasHeight, canvasWidth, 16);
        yBar->SetBounds(canvasWidth, 0, 16, canvasHeight);
        view.IView(xBar.get(), yBar.get(), canvas.get(), picWidth, picHeight);
    }
    // Returns the visible part as top, left, bottom, right.
    Rect ClipRect() {
        Rect r{};
        view.GetClipRect(r[0], r[1], r[2], r[3]);
        return r;
    }
    std::shared_ptr<fw::Canvas> canvas = std::make_shared<fw::Canvas>();
    std::shared_ptr<fw::ScrollBar> xBar = std::make_shared<fw::ScrollBar>();
    std::shared_ptr<fw::ScrollBar> yBar = std::make_shared<fw::ScrollBar>();
    FixedMetricsView view;
};

TEST_F(ViewScrollingTest, BarsAreFittedToThePictureAndTheCanvas) {
    Open(1000, 800, 400, 300);
    // Each bar's maximum is the picture size minus the canvas size (1000 - 400 = 600, 800 - 300 =
    // 500), and its page step is the canvas size.
    EXPECT_EQ(xBar->Maximum(), 600);
    EXPECT_EQ(xBar->PageStep(), 400);
    EXPECT_EQ(yBar->Maximum(), 500);
    EXPECT_EQ(yBar->PageStep(), 300);
}

TEST_F(ViewScrollingTest, ACanvasAsLargeAsThePictureNeedsNoRange) {
    // The preset step shows that a zero range leaves the page step as it was.
    xBar->SetPageStep(33);
    Open(500, 500, 500, 200);
    EXPECT_EQ(xBar->Maximum(), 0);
    EXPECT_EQ(xBar->PageStep(), 33);
    EXPECT_EQ(yBar->Maximum(), 300);
}

TEST_F(ViewScrollingTest, WithoutAPictureTheBarsAreLeftAlone) {
    // A zero picture width leaves both bars at a new bar's settings, even the y bar, whose picture
    // side is 800.
    Open(0, 800, 400, 300);
    EXPECT_EQ(xBar->Maximum(), 100);
    EXPECT_EQ(yBar->Maximum(), 100);
    EXPECT_EQ(yBar->PageStep(), 20);
}

TEST_F(ViewScrollingTest, AMovedBarScrollsTheCanvasByTheChange) {
    Open(1000, 800, 400, 300);
    fw::Picture& backing = canvas->Backing();
    // A mark at x 150 in the canvas backing image shows how far the content moves.
    backing.SetPixel(150, 5, fw::Color::RGB(255, 0, 0));
    xBar->SetValue(120);
    view.ScrollbarXChanged();
    EXPECT_EQ(view.fLastScrollerX, 120);
    EXPECT_EQ(backing.Pixel(30, 5), fw::Color::RGB(255, 0, 0)); // moved 120 to the left
    // The content scrolls by the change in value, here -20, and not to an absolute place, so the
    // mark goes from 30 to 50.
    xBar->SetValue(100);
    view.ScrollbarXChanged();
    EXPECT_EQ(view.fLastScrollerX, 100);
    EXPECT_EQ(backing.Pixel(50, 5), fw::Color::RGB(255, 0, 0)); // and 20 back

    backing.SetPixel(7, 50, fw::Color::RGB(0, 0, 255));
    yBar->SetValue(40);
    view.ScrollbarYChanged();
    EXPECT_EQ(view.fLastScrollerY, 40);
    // The mark at y 50 minus the y value of 40 lands at 10.
    EXPECT_EQ(backing.Pixel(7, 10), fw::Color::RGB(0, 0, 255));

    FixedMetricsView loose; // no canvas, no bars: nothing moves, nothing is recorded
    loose.ScrollbarXChanged();
    loose.ScrollbarYChanged();
    EXPECT_EQ(loose.fLastScrollerX, 0);
}

TEST_F(ViewScrollingTest, VisiblePartFollowsTheBarsWithinThePicture) {
    Open(1000, 800, 400, 300);
    // The range is widened so the bar can hold 900. The left edge follows the bar to 900 and the
    // right edge stops at the picture's 1000 instead of 1300. The bottom is the canvas height of
    // 300.
    xBar->SetMaximum(1000);
    xBar->SetValue(900);
    EXPECT_EQ(ClipRect(), (Rect{0, 900, 300, 1000}));
    Rect extent{};
    view.GetExtentRect(extent[0], extent[1], extent[2], extent[3]);
    // The extent is the whole picture as top, left, bottom, right.
    EXPECT_EQ(extent, (Rect{0, 0, 800, 1000}));

    auto plain = FixedMetricsView::Make(300, 200);
    Rect clip{};
    // A view without a canvas sees its whole 300 x 200 picture.
    plain->GetClipRect(clip[0], clip[1], clip[2], clip[3]);
    EXPECT_EQ(clip, (Rect{0, 0, 200, 300}));
}

TEST_F(ViewScrollingTest, PointsOutsideTheInsetVisiblePartScrollToTheTopLeft) {
    Open(2000, 2000, 400, 300);
    // Points from 10 to 389 across and up to 289 down lie inside the inset visible part and leave
    // the bars alone. With x 5, x 390 or y 290 the point falls outside, and both bars are then set
    // to the point, even on the axis that was inside.
    struct Case {
        int64_t x, y;
        int xValue, yValue;
    } cases[] = {
        {10, 10, 0, 0}, {389, 289, 0, 0}, {5, 100, 5, 100}, {200, 290, 200, 290}, {390, 20, 390, 20}};
    for (const Case& c : cases) {
        xBar->SetValue(0);
        yBar->SetValue(0);
        view.ScrollPointIntoView(c.x, c.y);
        EXPECT_EQ(xBar->Value(), c.xValue) << c.x << "," << c.y;
        EXPECT_EQ(yBar->Value(), c.yValue) << c.x << "," << c.y;
    }
    xBar->SetValue(200);
    yBar->SetValue(0);
    // At scale 2 the bars are set to the doubled point, 300 and 80.
    view.fScale = 2;
    view.ScrollPointIntoView(150, 40);
    EXPECT_EQ(xBar->Value(), 300);
    EXPECT_EQ(yBar->Value(), 80);
}

TEST_F(ViewScrollingTest, ClicksAtOnePlaceWithinTheIntervalCountAsDoubleAndTriple) {
    Open(1000, 800, 400, 300);
    xBar->SetValue(30);
    yBar->SetValue(40);
    ViewConst::Doubleclick = ViewConst::TrippleClick = false;
    // A click reads the position plus the bar values: 5 + 30 = 35 and 6 + 40 = 46.
    view.SetCtrlKeys(5, 6, true);
    EXPECT_EQ(ViewConst::GetMouseX, 35);
    EXPECT_EQ(ViewConst::GetMouseY, 46);
    EXPECT_FALSE(ViewConst::Doubleclick);

    // Backdating the last click by 10 ticks puts this click inside the 30-tick interval and at the
    // same place.
    view.fLastTicks = fw::Ticks() - 10;
    view.SetCtrlKeys(5, 6, true);
    EXPECT_TRUE(ViewConst::Doubleclick);
    EXPECT_FALSE(ViewConst::TrippleClick);
    view.fLastTicks = fw::Ticks() - 10;
    view.SetCtrlKeys(5, 6, true);
    EXPECT_TRUE(ViewConst::Doubleclick);
    EXPECT_TRUE(ViewConst::TrippleClick);

    view.SetCtrlKeys(7, 6, false); // a move: position and keys only
    EXPECT_EQ(ViewConst::GetMouseX, 37);
    // The move leaves the click flags as they were.
    EXPECT_TRUE(ViewConst::TrippleClick);

    view.fLastTicks = fw::Ticks() - 10;
    view.SetCtrlKeys(8, 6, true); // elsewhere
    EXPECT_FALSE(ViewConst::Doubleclick || ViewConst::TrippleClick);
    // The previous click was also at (8, 6), so only the 30-tick delay clears both flags.
    view.fLastTicks = fw::Ticks() - 30;
    view.SetCtrlKeys(8, 6, true); // too late
    EXPECT_FALSE(ViewConst::Doubleclick || ViewConst::TrippleClick);

    // A disabled x bar stops adding its value; the enabled y bar still adds 40.
    xBar->SetEnabled(false);
    view.SetCtrlKeys(5, 6, false);
    EXPECT_EQ(ViewConst::GetMouseX, 5);
    EXPECT_EQ(ViewConst::GetMouseY, 46);
}

TEST(ViewPopupTest, LastRowWithTheTextIgnoringCase) {
    fw::PopupMenu menu;
    // The result is -1 with no rows or no match. When several rows differ only in case, the last
    // matching row wins. A null menu raises.
    EXPECT_EQ(ViewConst::IndexOfPopup(&menu, "a"), -1);
    menu.AddRow("a");
    menu.AddRow("B");
    menu.AddRow("b");
    EXPECT_EQ(ViewConst::IndexOfPopup(&menu, "b"), 2);
    EXPECT_EQ(ViewConst::IndexOfPopup(&menu, "B"), 2);
    EXPECT_EQ(ViewConst::IndexOfPopup(&menu, "A"), 0);
    EXPECT_EQ(ViewConst::IndexOfPopup(&menu, "c"), -1);
    EXPECT_THROW(ViewConst::IndexOfPopup(nullptr, "a"), fw::NilObjectException);
}

} // namespace
