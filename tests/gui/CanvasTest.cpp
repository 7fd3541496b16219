// The canvas: its Open before the window's, painting into its retained backing image
// (RefreshRect with "immediately" paints before it returns; a paint that draws nothing keeps
// the last pixels), scrolling, and the mouse driven by xdotool.
#include "framework/core/controls/Canvas.h"
#include "framework/core/Graphics.h"
#include "tests/gui/ControlTestSupport.h"

#include <string>
#include <vector>

namespace {

using controltest::ControlTest;

// Fixture for the tests that need a shown window; the plain TEST cases build their windows without
// one.
class CanvasTest : public ControlTest {};

const fw::Color kRed = fw::Color::RGB(255, 0, 0), kBlue = fw::Color::RGB(0, 0, 255);

// A window whose Open records what its canvas had done by then.
class HostWindow : public fw::Window {
  public:
    // Must point at a live vector before Build, since both handlers below write through it.
    std::vector<std::string>* log = nullptr;
    void CreateControls() override {
        Add<fw::Canvas>("Canvas", {.rect = {.left = 0, .top = 0, .width = 50, .height = 50}}).Open =
            [this](fw::Canvas&) { log->push_back("canvas open"); };
    }
    void Event_Open() override { log->push_back("window open"); }
};

// Build alone runs the canvas's Open and then the window's Event_Open, in that order, without the
// window ever being shown.
TEST(CanvasOpen, CanvasOpensWhileTheWindowIsBuiltBeforeTheWindowsOpen) {
    std::vector<std::string> log;
    auto w = std::make_shared<HostWindow>();
    w->log = &log;
    w->Build();
    EXPECT_EQ(log, (std::vector<std::string>{"canvas open", "window open"}));
    w->Close();
}

// Runs without a shown window: the canvas paints into its backing image whenever PaintPending or
// an immediate RefreshRect asks.
TEST(CanvasPaint, PaintsIntoItsBackingImageWithoutADisplayToo) {
    auto w = std::make_shared<fw::Window>();
    auto& c = w->Add<fw::Canvas>("Canvas", {.rect = {.left = 0, .top = 0, .width = 40, .height = 30}});
    fw::Color color = kRed;
    int paints = 0;
    std::vector<fw::Canvas::Area> lastAreas;
    c.Paint = [&](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>& areas) {
        ++paints;
        lastAreas = areas;
        g.ForeColor = color;
        g.FillRect(0, 0, g.Width(), g.Height());
    };
    // Without a drawing library the backing image has no Graphics, and every pixel check below
    // would fail.
    if (!c.Backing().Graphics()) GTEST_SKIP() << "no drawing library";
    c.PaintPending();
    EXPECT_EQ(paints, 1) << "a new canvas paints whole at its first paint";
    EXPECT_EQ(c.Backing().Pixel(20, 20), kRed);
    color = kBlue;
    // The final true paints at once, so paints is 2 on return and the single area passed is
    // exactly the 10 by 10 rectangle at 5,5.
    c.RefreshRect(5, 5, 10, 10, true);
    EXPECT_EQ(paints, 2) << "painted before RefreshRect returned";
    ASSERT_EQ(lastAreas.size(), 1u);
    EXPECT_EQ(lastAreas[0].left, 5);
    EXPECT_EQ(lastAreas[0].width, 10);
    EXPECT_EQ(c.Backing().Pixel(6, 6), kBlue);
    EXPECT_EQ(c.Backing().Pixel(20, 20), kRed) << "outside the rectangle nothing was painted";
    c.PaintPending();
    EXPECT_EQ(paints, 2) << "nothing was waiting";

    // Scroll moves the pixels and leaves the uncovered strip to the next paint.
    c.Scroll(10, 0);
    // The blue block at x 5 to 14 moved right by 10, so the pixel that was at 6 is now at 16, and
    // x 0 to 9 is left uncovered.
    EXPECT_EQ(c.Backing().Pixel(16, 6), kBlue);
    color = kRed;
    // Only the uncovered strip is painted. So although the handler fills the whole graphics in
    // red, the moved blue pixels at 16 survive.
    c.PaintPending();
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(c.Backing().Pixel(6, 6), kRed) << "the uncovered strip is painted";
    EXPECT_EQ(c.Backing().Pixel(16, 6), kBlue) << "the moved pixels are kept";
    w->Close();
}

TEST_F(CanvasTest, RefreshRectPaintsBeforeItReturnsAndAnEmptyPaintKeepsThePixels) {
    auto& w = MakeWindow("Canvas paint", 200, 200);
    auto& c = w.Add<fw::Canvas>("Canvas", {.rect = {.left = 10, .top = 10, .width = 100, .height = 100}});
    fw::Color color = kRed;
    bool draw = true;
    int paints = 0;
    c.Paint = [&](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
        ++paints;
        if (!draw) return;
        g.ForeColor = color;
        g.FillRect(0, 0, 100, 100);
    };
    ShowAndWait();
    if (!c.Backing().Graphics()) GTEST_SKIP() << "no drawing library";
    EXPECT_GE(paints, 1) << "shown: painted once";
    EXPECT_EQ(c.Backing().Pixel(50, 50), kRed);

    color = kBlue;
    const int before = paints;
    // ScreenCopies counts copies of the backing image to the screen, so a larger count proves the
    // immediate paint also reached the screen.
    const int shown = c.ScreenCopies();
    c.RefreshRect(20, 20, 10, 10, true);
    EXPECT_EQ(paints, before + 1);
    EXPECT_GT(c.ScreenCopies(), shown) << "the painted pixels went to the screen before RefreshRect returned";
    EXPECT_EQ(c.Backing().Pixel(25, 25), kBlue);
    EXPECT_EQ(c.Backing().Pixel(50, 50), kRed);

    draw = false;
    // With false the repaint waits for the next frame, which Pump lets happen. The handler now
    // returns without drawing.
    c.Invalidate(false);
    Pump(200);
    EXPECT_EQ(paints, before + 2) << "the invalidated canvas painted at the next frame";
    EXPECT_EQ(c.Backing().Pixel(25, 25), kBlue) << "a paint that draws nothing keeps the last pixels";
    // Refresh with true paints before it returns, just like RefreshRect.
    c.Refresh(true);
    EXPECT_EQ(paints, before + 3);
}

TEST_F(CanvasTest, MouseEventsFollowAClaimedPress) {
    auto& w = MakeWindow("Canvas mouse", 300, 200);
    auto& c = w.Add<fw::Canvas>("Canvas", {.rect = {.left = 20, .top = 20, .width = 200, .height = 150}});
    std::vector<std::string> events;
    bool claim = true;
    auto log = [&](const char* what, int x, int y) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // The returned claim decides whether the press is claimed; only a claimed press is followed by
    // drag and up events.
    c.MouseDown = [&](fw::RectControl&, int x, int y) {
        log("down", x, y);
        return claim;
    };
    c.MouseDrag = [&](fw::Canvas&, int x, int y) { log("drag", x, y); };
    c.MouseUp = [&](fw::Canvas&, int x, int y) { log("up", x, y); };
    c.MouseMove = [&](fw::Canvas&, int x, int y) { log("move", x, y); };
    ShowAndWait();
    // Turns canvas coordinates into screen coordinates: the window's origin plus the canvas's 20
    // pixel offset, so at(10, 10) is kLeft + 30, kTop + 30.
    auto at = [](int x, int y) {
        return std::to_string(kLeft + 20 + x) + " " + std::to_string(kTop + 20 + y);
    };

    ASSERT_EQ(Drive("xdotool mousemove " + at(10, 10) +
                    " && sleep 0.1 && xdotool mousedown 1 && sleep 0.1 && "
                    "xdotool mousemove " +
                    at(40, 30) +
                    " && sleep 0.1 && xdotool mouseup 1 && sleep 0.1 && "
                    "xdotool mousemove " +
                    at(60, 50)),
              0);
    const std::vector<std::string> claimed = {"move 10,10", "down 10,10", "drag 40,30", "up 40,30",
                                              "move 60,50"};
    EXPECT_EQ(events, claimed);
    EXPECT_TRUE(c.HasFocus()) << "a press gives the canvas the focus";

    events.clear();
    claim = false;
    // No move comes first, so the press lands at 60,50 where the pointer was left. The move to
    // 70,60 then happens while the button is down.
    ASSERT_EQ(Drive("xdotool mousedown 1 && sleep 0.1 && xdotool mousemove " + at(70, 60) +
                    " && sleep 0.1 && xdotool mouseup 1"),
              0);
    EXPECT_EQ(events, std::vector<std::string>{"down 60,50"})
        << "no drag or release after a press answered false";
}

TEST(CanvasScroll, ControlsInsideTheCanvasMoveAlong) {
    auto w = std::make_shared<fw::Window>();
    auto& c = w->Add<fw::Canvas>("Canvas", {.rect = {.left = 10, .top = 10, .width = 100, .height = 100}});
    auto& inside = w->Add<fw::Canvas>("Inside", {.rect = {.left = 20, .top = 30, .width = 10, .height = 10}});
    auto& outside =
        w->Add<fw::Canvas>("Outside", {.rect = {.left = 150, .top = 30, .width = 10, .height = 10}});
    // Inside lies within the canvas (x 10 to 109), so it moves from 20,30 to 15,37. Outside, at x
    // 150, lies beyond the canvas and stays put.
    c.Scroll(-5, 7);
    EXPECT_EQ(inside.Left(), 15);
    EXPECT_EQ(inside.Top(), 37);
    EXPECT_EQ(outside.Left(), 150);
    // The final false is scrollControls, so only the pixels move.
    c.Scroll(3, 0, 0, 0, fw::Canvas::kToEdge, fw::Canvas::kToEdge, false);
    EXPECT_EQ(inside.Left(), 15) << "without scrollControls the controls stay";
    w->Close();
}

} // namespace
