// Solid pen shapes recorded with the worked coordinates: centres, sizes, arc angles,
// pen moves, polygons and hatching.
#include "framework/core/shapes/ArcShape.h"
#include "framework/core/shapes/CurveShape.h"
#include "framework/core/shapes/FigureShape.h"
#include "framework/core/shapes/OvalShape.h"
#include "framework/core/shapes/RoundRectShape.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Used to state the expected arc angles exactly.
constexpr double kPi = 3.14159265358979323846;

// CurveShape coordinates are read back as doubles, and the defaulted == compares them exactly.
struct Segment {
    double x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

// Lets gtest print segments when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

// Gathers the end points of every CurveShape, in list order. Shapes of other types are skipped.
std::vector<Segment> Lines(const FixedMetricsView& view) {
    std::vector<Segment> lines;
    for (const auto& c : view.ShapesOf<fw::CurveShape>())
        lines.push_back({c->X, c->Y, c->X2, c->Y2});
    return lines;
}

// FrameRect takes top, left, bottom, right. Across the whole int64 range, the expected size is
// 2^64, which lies outside int64. The round rectangle's size, taken without the +1, works out to
// 2^64 - 1, which as a double equals 2^64. The one-point oval has width 0 and is centred at hi.
// The upside-down rectangle gets a negative height.
TEST(PenShapesTest, RectanglesAtTheExtremesOfTheCoordinatesKeepTheirSize) {
    constexpr int64_t lo = INT64_MIN, hi = INT64_MAX;
    const double all = 18446744073709551616.0; // 2^64
    auto view = FixedMetricsView::Make();
    view->FrameRect(lo, lo, hi, hi);
    view->FrameRoundRect(lo, lo, hi, hi, 4, 4);
    view->FrameOval(hi, hi, hi, hi);
    view->FrameRect(hi, lo, lo, hi);
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(0)->Width, all);
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(0)->X, -1); // -0.5 rounds away from zero
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(1)->Height, all);
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(2)->Width, 0);
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(2)->X, double(hi));
    EXPECT_EQ(view->ShapeAt<fw::RectShape>(3)->Height, -all);
}

// With top 10, left 20, bottom 30, right 40, the centre is (30, 20). The width is 40 - 20 + 1 =
// 21, counting both edges. Fill takes the opacity (50), while the border stays at 100.
TEST(PenShapesTest, FrameRectCountsBothEdgesAroundTheRoundedMidpoint) {
    auto view = FixedMetricsView::Make();
    view->fPenColor = ViewConst::GetColor("255.0.0");
    view->fFillColor = ViewConst::GetColor("200.200.200");
    view->fOpacity = 50;
    view->fPenWidth = 3;
    view->FrameRect(10, 20, 30, 40);
    auto r = view->ShapeAt<fw::RectShape>(0);
    EXPECT_EQ(r->X, 30);
    EXPECT_EQ(r->Y, 20);
    EXPECT_EQ(r->Width, 21);
    EXPECT_EQ(r->Height, 21);
    EXPECT_EQ(r->Scale, 1);
    EXPECT_EQ(r->Fill, 50);
    EXPECT_EQ(r->FillColor, fw::Color::RGB(200, 200, 200));
    EXPECT_EQ(r->Border, 100);
    EXPECT_EQ(r->BorderColor, fw::Color::RGB(255, 0, 0));
    EXPECT_EQ(r->BorderWidth, 3);

    // Odd sums round half away from zero; the thin frame has a 0.4 pixel border.
    view->FrameRectThin(0, -3, 5, 0);
    // Top 0, left -3, bottom 5, right 0 give a centre of (-1.5, 2.5). Rounding away from zero
    // makes that (-2, 3).
    auto thin = view->ShapeAt<fw::RectShape>(1);
    EXPECT_EQ(thin->X, -2);
    EXPECT_EQ(thin->Y, 3);
    EXPECT_DOUBLE_EQ(thin->BorderWidth, 0.4);
}

// Round rectangles take no +1. For top 10, left 20, bottom 30, right 41, the width is 41 - 20 = 21
// and the height is 20. The centre x is 61 / 2 = 30.5, truncated to 30. The corner height and
// width keep the arguments' order, 6 and 4.
TEST(PenShapesTest, RoundRectOvalAndArcCentreOnTheTruncatedMidpoint) {
    auto view = FixedMetricsView::Make();
    view->FrameRoundRect(10, 20, 30, 41, 6, 4);
    auto rr = view->ShapeAt<fw::RoundRectShape>(0);
    EXPECT_EQ(rr->X, 30);
    EXPECT_EQ(rr->Y, 20);
    EXPECT_EQ(rr->Width, 21);
    EXPECT_EQ(rr->Height, 20);
    EXPECT_EQ(rr->CornerHeight, 6);
    EXPECT_EQ(rr->CornerWidth, 4);

    // The centre is scaled but the width is not: the width stays 5, and the shape carries Scale 2.
    view->fScale = 2;
    view->FrameOval(-5, 0, 0, 5);
    auto oval = view->ShapeAt<fw::OvalShape>(1);
    EXPECT_EQ(oval->X, 4);  // 2 * (5 div 2)
    EXPECT_EQ(oval->Y, -4); // 2 * (-5 div 2), truncated toward zero
    EXPECT_EQ(oval->Width, 5);
    EXPECT_EQ(oval->Scale, 2);
    EXPECT_EQ(oval->Segments, 40);
}

// The rectangle 0, 0, 100, 100 is centred at (50, 50), and angles grow with y, so (50, 100) lies
// at pi/2. Going from (50, 100) back to (100, 50) wraps around, and the full turn is counted as
// 6.28. Equal start and end points give a sweep of 6.28.
TEST(PenShapesTest, ArcAnglesRunFromTheStartPointToTheEndPoint) {
    struct Case {
        int64_t xs, ys, xe, ye;
        double start, sweep;
    } cases[] = {
        {100, 50, 50, 100, 0, kPi / 2},
        {50, 100, 100, 50, kPi / 2, 6.28 - kPi / 2},
        {50, 0, 100, 50, -kPi / 2, kPi / 2},
        {100, 50, 100, 50, 0, 6.28},
    };
    for (const Case& c : cases) {
        auto view = FixedMetricsView::Make();
        view->Arc(0, 0, 100, 100, c.xs, c.ys, c.xe, c.ye);
        auto arc = view->ShapeAt<fw::ArcShape>(0);
        EXPECT_DOUBLE_EQ(arc->StartAngle, c.start) << c.xs << "," << c.ys;
        EXPECT_NEAR(arc->ArcAngle, c.sweep, 1e-12) << c.xs << "," << c.ys;
        EXPECT_EQ(arc->X, 50);
        EXPECT_EQ(arc->Width, 100);
        EXPECT_EQ(arc->Segments, 40);
    }
    // The arc's rectangle comes as left, top, right, bottom.
    auto view = FixedMetricsView::Make();
    // Unlike FrameRect, the arguments here are left 0, top 10, right 100, bottom 50. That gives
    // centre (50, 30) and a 100 by 40 size, and the start point (100, 30) lies at angle 0.
    view->Arc(0, 10, 100, 50, 100, 30, 50, 50);
    auto arc = view->ShapeAt<fw::ArcShape>(0);
    EXPECT_EQ(arc->X, 50);
    EXPECT_EQ(arc->Y, 30);
    EXPECT_EQ(arc->Width, 100);
    EXPECT_EQ(arc->Height, 40);
    EXPECT_DOUBLE_EQ(arc->StartAngle, 0);
    EXPECT_DOUBLE_EQ(arc->ArcAngle, kPi / 2);
}

// LineTo starts at the pen position set by MoveTo. A line with equal ends is still recorded.
// LineThin draws with a 0.4 border instead of the pen width. The pen ends at the last line's end,
// (3, 4).
TEST(PenShapesTest, LinesMoveThePenAndLineToStartsAtIt) {
    auto view = FixedMetricsView::Make();
    view->fPenWidth = 2;
    view->MoveTo(10, 20);
    view->LineTo(30, 20);
    view->Line(5, 5, 5, 5);
    view->LineThin(1, 2, 3, 4);
    EXPECT_EQ(Lines(*view), (std::vector<Segment>{{10, 20, 30, 20}, {5, 5, 5, 5}, {1, 2, 3, 4}}));
    EXPECT_EQ(view->ShapeAt<fw::CurveShape>(0)->BorderWidth, 2);
    EXPECT_DOUBLE_EQ(view->ShapeAt<fw::CurveShape>(2)->BorderWidth, 0.4);
    EXPECT_EQ(view->fPenPosX, 3);
    EXPECT_EQ(view->fPenPosY, 4);

    // With scale 2, the coordinates and the stored pen position are both doubled. So the next
    // LineTo starts from (6, 8) and ends at (20, 0).
    view->fScale = 2;
    view->Line(1, 2, 3, 4);
    EXPECT_EQ(Lines(*view).back(), (Segment{2, 4, 6, 8}));
    EXPECT_EQ(view->fPenPosX, 6);
    view->LineTo(10, 0);
    EXPECT_EQ(Lines(*view).back(), (Segment{6, 8, 20, 0}));
}

// Closing with no points adds nothing. A single point closes into one edge whose two ends are that
// point.
TEST(PenShapesTest, PolygonsCloseIntoOneFigureOfScaledEdges) {
    auto view = FixedMetricsView::Make();
    view->PolygonClose();
    EXPECT_EQ(view->ShapeCount(), 0u);

    view->PolygonAdd(4, 4);
    view->PolygonClose();
    auto single = view->ShapeAt<fw::FigureShape>(0);
    ASSERT_EQ(single->Segments().size(), 1u);
    EXPECT_EQ(single->Segments()[0].x1, single->Segments()[0].x2);

    // The points are doubled as they are added, so the figure itself has Scale 1. Its second edge
    // runs from (20, 0) to (20, 10). After closing, the point list and the count are cleared.
    view->fScale = 2;
    view->PolygonAdd(0, 0);
    view->PolygonAdd(10, 0);
    view->PolygonAdd(10, 5);
    view->PolygonClose();
    auto triangle = view->ShapeAt<fw::FigureShape>(1);
    ASSERT_EQ(triangle->Segments().size(), 3u);
    EXPECT_EQ(triangle->Segments()[1].x1, 20);
    EXPECT_EQ(triangle->Segments()[1].y2, 10);
    EXPECT_EQ(triangle->Segments()[2].x2, 0); // the closing edge ends at the first point
    EXPECT_EQ(triangle->Scale, 1);
    EXPECT_EQ(triangle->X, 0);
    EXPECT_EQ(view->fPolygonCount, 0);
    EXPECT_TRUE(view->fPolygonX.empty());
}

// The 6 by 6 rectangle gets one frame and the four hatch lines listed here. An empty rectangle
// gets only its frame.
TEST(PenShapesTest, HatchRectFramesAndFansFromTheTopLeftCorner) {
    auto view = FixedMetricsView::Make();
    view->HatchRect(0, 0, 6, 6);
    EXPECT_EQ(view->ShapesOf<fw::RectShape>().size(), 1u);
    EXPECT_EQ(Lines(*view), (std::vector<Segment>{{0, 0, 6, 0}, {0, 0, 6, 3}, {0, 0, 0, 6}, {3, 0, 0, 6}}));

    auto empty = FixedMetricsView::Make();
    empty->HatchRect(5, 5, 5, 5);
    EXPECT_EQ(empty->ShapeCount(), 1u);
}

// PenNormal sets black pen, width 1, white fill and opacity 100, and turns off bold, italic,
// underline and dash. It keeps fDashLen at 7 and the pen at (3, 4).
TEST(PenShapesTest, PenNormalResetsPenAndStyleButNotDashLengthOrPosition) {
    auto view = FixedMetricsView::Make();
    view->fPenColor = ViewConst::GetColor("255.0.0");
    view->fPenWidth = 4;
    view->fFillColor = ViewConst::GetColor("0.0.0");
    view->fOpacity = 10;
    view->fTextBold = view->fTextItalic = view->fTextUnderline = view->fDash = true;
    view->fDashLen = 7;
    view->MoveTo(3, 4);
    view->PenNormal();
    EXPECT_EQ(view->fPenColor, fw::Color::RGB(0, 0, 0));
    EXPECT_EQ(view->fPenWidth, 1);
    EXPECT_EQ(view->fFillColor, fw::Color::RGB(255, 255, 255));
    EXPECT_EQ(view->fOpacity, 100);
    EXPECT_FALSE(view->fTextBold || view->fTextItalic || view->fTextUnderline || view->fDash);
    EXPECT_EQ(view->fDashLen, 7);
    EXPECT_EQ(view->fPenPosX, 3);
}

// The overrides only record and do not call the base. With fDash on, FrameRoundRect should pass
// its corner sizes halved (6, 4 become 3, 2), and a square FrameOval should go to FrameCircleDash.
// An oval that is not a circle is drawn solid, and the pen colour stays light grey afterwards.
TEST(PenShapesTest, DashFlagDivertsToTheDashedVariants) {
    struct Recorder : FixedMetricsView {
        std::vector<std::vector<int64_t>> roundRectDash, circleDash;
        void FrameRoundRectDash(int64_t t, int64_t l, int64_t b, int64_t r, int64_t ch, int64_t cw) override {
            roundRectDash.push_back({t, l, b, r, ch, cw});
        }
        void FrameCircleDash(int64_t t, int64_t l, int64_t b, int64_t r) override {
            circleDash.push_back({t, l, b, r});
        }
    } view;
    view.IView(nullptr, nullptr, nullptr, 100, 100);
    view.fDash = true;
    view.FrameRoundRect(1, 2, 3, 4, 6, 4);
    EXPECT_EQ(view.roundRectDash, (std::vector<std::vector<int64_t>>{{1, 2, 3, 4, 3, 2}}));
    view.FrameOval(0, 0, 10, 10);
    EXPECT_EQ(view.circleDash.size(), 1u);
    // An oval that is no circle draws solid with a light grey border, and the pen stays grey.
    view.FrameOval(0, 0, 10, 20);
    auto oval = view.ShapeAt<fw::OvalShape>(0);
    EXPECT_EQ(oval->BorderColor, fw::Color::RGB(200, 200, 200));
    EXPECT_EQ(view.fPenColor, fw::Color::RGB(200, 200, 200));
    EXPECT_TRUE(view.fDash);
}

} // namespace
