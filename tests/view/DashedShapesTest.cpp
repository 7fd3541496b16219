// Dashed and dotted lines and outlines, checked piece by piece.
#include "framework/core/shapes/CurveShape.h"
#include "framework/core/shapes/FigureShape.h"
#include "framework/core/shapes/OvalShape.h"
#include "framework/core/shapes/RoundRectShape.h"
#include "tests/view/FixedMetricsView.h"
#include "view/ViewHelpers.h"

#include <gtest/gtest.h>

namespace {

using Piece = std::array<int64_t, 4>;

// Records every solid line, pen move and line-to that the dashed operations make.
struct PieceRecorder : FixedMetricsView {
    // Each solid piece is kept as x1, y1, x2, y2 in the order the dashed operations draw them, so
    // the tables below can compare whole sequences.
    std::vector<Piece> lines;
    // Each MoveTo is kept as 'M' and each LineTo as 'L' with its point, so the dashed circle's
    // walk around the rim can be checked step by step.
    std::vector<std::pair<char, std::array<int64_t, 2>>> moves;
    // Records the piece and then hands it on to the base, so the shape list and the pen position
    // stay just as they would be without recording.
    void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        lines.push_back({x1, y1, x2, y2});
        TView::Line(x1, y1, x2, y2);
    }
    void MoveTo(int64_t x, int64_t y) override {
        moves.push_back({'M', {x, y}});
        TView::MoveTo(x, y);
    }
    void LineTo(int64_t x, int64_t y) override {
        moves.push_back({'L', {x, y}});
        TView::LineTo(x, y);
    }
};

// A 100 by 100 view with no canvas or scroll bars, held as the recording type so its lists can be
// read back.
std::unique_ptr<PieceRecorder> Recorder() {
    auto view = std::make_unique<PieceRecorder>();
    view->IView(nullptr, nullptr, nullptr, 100, 100);
    return view;
}

// Every style should leave the pen at the line's end point and fDashLen at 3, the view's length
// here. With dash and gap both 3, the line from 0 to 10 gives 0-3 and 6-9, because a third dash
// would start at 12. A line of 9 keeps a dash that ends exactly on 9, and a line of 2 is shorter
// than one dash, so nothing is drawn.
TEST(DashedShapesTest, LineStylesCutTheirPiecesAsWorkedOut) {
    struct Case {
        const char* name;
        // A pointer to a member lets one table drive all four style operations, which share this
        // signature.
        void (TView::*style)(int64_t, int64_t, int64_t, int64_t);
        Piece line;
        std::vector<Piece> pieces;
    } cases[] = {
        {"dash", &TView::LineDash, {0, 0, 10, 0}, {{0, 0, 3, 0}, {6, 0, 9, 0}}},
        {"dash back", &TView::LineDash, {10, 0, 0, 0}, {{10, 0, 7, 0}, {4, 0, 1, 0}}},
        {"dash to the end", &TView::LineDash, {0, 0, 0, 9}, {{0, 0, 0, 3}, {0, 6, 0, 9}}},
        {"dash too short", &TView::LineDash, {0, 0, 2, 0}, {}},
        {"dot", &TView::LineDot, {0, 0, 10, 0}, {{0, 0, 2, 0}, {4, 0, 6, 0}, {8, 0, 10, 0}}},
        {"dash dot",
         &TView::LineDashDot,
         {0, 0, 20, 0},
         {{0, 0, 2, 0}, {5, 0, 8, 0}, {10, 0, 12, 0}, {15, 0, 18, 0}}},
        {"dash dot dot",
         &TView::LineDashDotDot,
         {0, 0, 30, 0},
         {{0, 0, 2, 0},
          {4, 0, 6, 0},
          {8, 0, 10, 0},
          {13, 0, 16, 0},
          {18, 0, 20, 0},
          {22, 0, 24, 0},
          {27, 0, 30, 0}}},
    };
    for (const Case& c : cases) {
        auto view = Recorder();
        (view.get()->*c.style)(c.line[0], c.line[1], c.line[2], c.line[3]);
        // The pieces are compared in order and with their direction, so "dash back" must run from
        // 10 downward: 10-7, then 4-1.
        EXPECT_EQ(view->lines, c.pieces) << c.name;
        // The pen reaches the end point even when no piece is drawn, as in "dash too short".
        EXPECT_EQ(view->fPenPosX, c.line[2]) << c.name;
        EXPECT_EQ(view->fPenPosY, c.line[3]) << c.name;
        EXPECT_EQ(view->fDashLen, 3) << c.name;
    }
}

// The line is 50 long with unit step (0.6, 0.8). Dashes start every 6 units at 0, 6, and so on up
// to 42, which makes 8 pieces. The first dash ends at (1.8, 2.4), and truncation gives (1, 2).
TEST(DashedShapesTest, SlantedDashesAreCutTowardZeroAtTheirEnds) {
    auto view = Recorder();
    view->LineDash(0, 0, 30, 40);
    ASSERT_EQ(view->lines.size(), 8u);
    EXPECT_EQ(view->lines[0], (Piece{0, 0, 1, 2}));
    EXPECT_EQ(view->lines[1], (Piece{3, 4, 5, 7})); // from (3.6, 4.8) to (5.4, 7.2)
}

// The pen stays at (1, 1) from MoveTo, and a line with equal ends draws no piece.
TEST(DashedShapesTest, LineWithEqualEndsLeavesThePenAlone) {
    auto view = Recorder();
    view->MoveTo(1, 1);
    view->LineDash(5, 5, 5, 5);
    EXPECT_TRUE(view->lines.empty());
    EXPECT_EQ(view->fPenPosX, 1);
}

// The circle's arguments 0, 0, 20, 20 give centre (10, 10) and radius 10, so the walk starts at
// (20, 10). The 62 moves are 31 M/L pairs, one per dash, and the last pair stops at (20, 9), just
// short of the start. The background oval takes the fill colour (blue), the dashes take the pen
// colour (red), and fDash stays on.
TEST(DashedShapesTest, DashedCircleWalksTheRimFromItsRightmostPoint) {
    auto view = Recorder();
    view->fDash = true;
    view->fPenColor = ViewConst::GetColor("255.0.0");
    view->fFillColor = ViewConst::GetColor("0.0.255");
    view->FrameCircleDash(0, 0, 20, 20);
    auto background = view->ShapeAt<fw::OvalShape>(0);
    EXPECT_EQ(background->Width, 19);
    EXPECT_EQ(background->BorderColor, fw::Color::RGB(0, 0, 255));
    ASSERT_EQ(view->moves.size(), 62u); // the first move and 61 steps
    EXPECT_EQ(view->moves[0], (std::pair<char, std::array<int64_t, 2>>{'M', {20, 10}}));
    EXPECT_EQ(view->moves[1], (std::pair<char, std::array<int64_t, 2>>{'L', {20, 12}}));
    EXPECT_EQ(view->moves[2], (std::pair<char, std::array<int64_t, 2>>{'M', {20, 13}}));
    EXPECT_EQ(view->moves[3], (std::pair<char, std::array<int64_t, 2>>{'L', {19, 14}}));
    EXPECT_EQ(view->moves[60], (std::pair<char, std::array<int64_t, 2>>{'M', {20, 8}}));
    EXPECT_EQ(view->moves[61], (std::pair<char, std::array<int64_t, 2>>{'L', {20, 9}}));
    EXPECT_EQ(view->ShapeCount(), 32u); // the background and 31 dashes
    EXPECT_TRUE(view->fDash);
    EXPECT_EQ(view->fPenColor, fw::Color::RGB(255, 0, 0));
    EXPECT_EQ(view->ShapesOf<fw::CurveShape>()[0]->BorderColor, fw::Color::RGB(255, 0, 0));
}

// The background rectangle is centred at X 5 with a white border. A side of 10 takes dashes 0-3
// and 6-9, giving two per side and eight in all. Entry 2 is the first dash of the right side,
// which shows the top side is drawn first and then the right. The pen ends at the starting corner
// (0, 0).
TEST(DashedShapesTest, DashedRectanglesFillBehindTheirDashes) {
    auto rect = Recorder();
    rect->fDash = true;
    rect->FrameRectThin(0, 0, 10, 10);
    auto background = rect->ShapeAt<fw::RectShape>(0);
    EXPECT_EQ(background->Width, 10);
    EXPECT_EQ(background->X, 5);
    EXPECT_EQ(background->BorderColor, fw::Color::RGB(255, 255, 255));
    EXPECT_EQ(rect->lines.size(), 8u); // two dashes a side
    EXPECT_EQ(rect->lines[2], (Piece{10, 0, 10, 3}));
    EXPECT_EQ(rect->ShapeAt<fw::CurveShape>(1)->BorderWidth, 1); // the ordinary pen width
    EXPECT_EQ(rect->fPenPosX, 0);

    // FrameRoundRectDash is called here without fDash being set. The top edge's dashes start at x
    // 10. Each corner is dashed as chords, and the first chord piece runs from (50, 0) toward (60,
    // 5). The pen ends where the top edge began.
    auto round = Recorder();
    round->FrameRoundRectDash(0, 0, 40, 60, 10, 20);
    EXPECT_EQ(round->ShapeAt<fw::RoundRectShape>(0)->CornerWidth, 20);
    EXPECT_EQ(round->lines.front(), (Piece{10, 0, 13, 0}));
    const auto chord = std::find(round->lines.begin(), round->lines.end(), Piece{50, 0, 52, 1});
    EXPECT_NE(chord, round->lines.end()); // the first chord from (50, 0) toward (60, 5)
    EXPECT_EQ(round->fPenPosX, 10);
}

// Closing with no points makes no shape. A closed triangle makes one figure whose border is the
// fill colour, so only the dashes show as its outline. After closing, the point count is reset and
// the pen is back at the first point.
TEST(DashedShapesTest, DashedPolygonFillsOnceAndDashesEveryEdge) {
    auto view = Recorder();
    view->fDash = true;
    view->PolygonClose();
    EXPECT_EQ(view->ShapeCount(), 0u);
    view->PolygonAdd(0, 0);
    view->PolygonAdd(12, 0);
    view->PolygonAdd(0, 12);
    view->PolygonClose();
    EXPECT_EQ(view->ShapesOf<fw::FigureShape>().size(), 1u);
    EXPECT_EQ(view->ShapesOf<fw::FigureShape>()[0]->BorderColor, view->fFillColor);
    EXPECT_EQ(view->lines.front(), (Piece{0, 0, 3, 0}));
    EXPECT_EQ(view->fPolygonCount, 0);
    EXPECT_EQ(view->fPenPosX, 0);
    EXPECT_EQ(view->fPenPosY, 0);
}

// With fDash on, LineTo dashes from the current pen position, giving the same pieces as LineDash
// from 0 to 10.
TEST(DashedShapesTest, LineToWhileDashingDashesFromThePen) {
    auto view = Recorder();
    view->MoveTo(0, 0);
    view->fDash = true;
    view->LineTo(10, 0);
    EXPECT_EQ(view->lines, (std::vector<Piece>{{0, 0, 3, 0}, {6, 0, 9, 0}}));
    EXPECT_EQ(view->fPenPosX, 10);
}

// For a length of 0 and for a length of -3, none of the three styles draws a piece, yet each call
// still leaves the pen at the end point x 100.
TEST(DashedShapesTest, DashLengthOfZeroOrLessDrawsNothingAndEnds) {
    auto view = Recorder();
    for (int64_t length : {0, -3}) {
        view->fDashLen = length;
        view->LineDash(0, 0, 100, 0);
        view->LineDashDot(0, 0, 100, 0);
        view->LineDashDotDot(0, 0, 100, 0);
    }
    EXPECT_TRUE(view->lines.empty());
    EXPECT_EQ(view->fPenPosX, 100);
}

} // namespace
