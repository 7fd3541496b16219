// Dashed and dotted lines, and the dashed rectangle, rounded rectangle and polygon.
#include "framework/core/Rounding.h"
#include "framework/core/Thread.h"
#include "framework/core/shapes/FigureShape.h"
#include "framework/core/shapes/RoundRectShape.h"
#include "view/PolygonShapes.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"
#include "view/ViewHelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using ViewShapes::Scaled;

namespace {

// How a patterned line cuts itself into pieces: the length of the first piece, the
// look-ahead distance that decides whether one more piece fits, and the length of the
// piece that follows a drawn one (a gap keeps the length it had).
struct Pattern {
    double firstPiece;
    double lookAhead;
    std::function<double(double current)> afterDrawn;
};

// Walks the line from its first point, drawing every other piece with the view's Line,
// while both the position and the position one look-ahead further lie in the line's box.
// fDashLen holds the current piece length while the pieces are drawn and its old value
// again afterwards. A line of two equal ends draws nothing and leaves the pen alone.
void DrawPattern(TView& view, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Pattern& pattern) {
    if (x1 == x2 && y1 == y2) return;
    const int64_t savedLength = view.fDashLen;
    struct RestoreLength {
        TView& view;
        int64_t length;
        ~RestoreLength() { view.fDashLen = length; }
    } restore{view, savedLength};

    const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
    const double length = std::sqrt(dx * dx + dy * dy);
    const double unitX = dx / length, unitY = dy / length;
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    auto inside = [&](double x, double y) { return x >= minX && x <= maxX && y >= minY && y <= maxY; };

    double x = static_cast<double>(x1), y = static_cast<double>(y1);
    double piece = pattern.firstPiece;
    bool drawn = true;
    // A look-ahead of zero or less would never leave the box: such a pattern draws nothing.
    for (int64_t pieces = 0; pattern.lookAhead > 0 && pieces < ViewShapes::kMaxPieces; ++pieces) {
        if (!inside(x, y) || !inside(x + unitX * pattern.lookAhead, y + unitY * pattern.lookAhead)) break;
        view.fDashLen = fw::Trunc(piece);
        const double nextX = x + unitX * piece, nextY = y + unitY * piece;
        if (drawn) {
            view.Line(fw::Trunc(x), fw::Trunc(y), fw::Trunc(nextX), fw::Trunc(nextY));
            piece = pattern.afterDrawn(piece);
        }
        x = nextX;
        y = nextY;
        drawn = !drawn;
        fw::YieldToNextThread();
    }
    view.fPenPosX = static_cast<float>(Scaled(view, x2));
    view.fPenPosY = static_cast<float>(Scaled(view, y2));
}

// The four sides of a rectangle, clockwise from the top-left corner.
void DashedSides(TView& view, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    view.LineDash(left, top, right, top);
    view.LineDash(right, top, right, bottom);
    view.LineDash(right, bottom, left, bottom);
    view.LineDash(left, bottom, left, top);
}

// The interior of a dashed outline: the shape in the filled-shape style with a border in
// the given colour, so that only the dashes show as outline.
void FillBehindDashes(TView& view, fw::RectShape& shape, int64_t top, int64_t left, int64_t bottom,
                      int64_t right, fw::Color border) {
    ViewShapes::PlaceInBox(shape, view, top, left, bottom, right);
    ViewShapes::ApplyFilledStyle(shape, view, static_cast<double>(view.fPenWidth));
    shape.BorderColor = border;
}

} // namespace

void TView::LineDash(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double length = static_cast<double>(fDashLen);
    DrawPattern(*this, x1, y1, x2, y2, {length, length, [length](double) { return length; }});
}

void TView::LineDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    DrawPattern(*this, x1, y1, x2, y2, {2, 2, [](double) { return 2.0; }});
}

void TView::LineDashDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double length = static_cast<double>(fDashLen);
    DrawPattern(*this, x1, y1, x2, y2,
                {2, length, [length](double current) { return current == 2 ? length : 2.0; }});
}

void TView::LineDashDotDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double length = static_cast<double>(fDashLen);
    int64_t dots = 0;
    DrawPattern(*this, x1, y1, x2, y2, {2, length, [length, &dots](double) {
                                            dots += 1;
                                            if (dots < 3) return 2.0;
                                            dots = 0;
                                            return length;
                                        }});
}

void TView::FrameRectDash(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    auto background = std::make_shared<fw::RectShape>();
    FillBehindDashes(*this, *background, top, left, bottom, right, ViewConst::GetColor("255.255.255"));
    ViewShapes::Append(*this, background);
    DashedSides(*this, top, left, bottom, right);
}

void TView::FrameRoundRectDash(int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t cornerHeight,
                               int64_t cornerWidth) {
    auto background = std::make_shared<fw::RoundRectShape>();
    FillBehindDashes(*this, *background, top, left, bottom, right, ViewConst::GetColor("255.255.255"));
    background->CornerHeight = static_cast<double>(cornerHeight);
    background->CornerWidth = static_cast<double>(cornerWidth);
    ViewShapes::Append(*this, background);
    const int64_t w = cornerWidth / 2, h = cornerHeight / 2;
    LineDash(left + w, top, right - w, top);
    LineDash(right - w, top, right, top + h);
    LineDash(right, top + h, right, bottom - h);
    LineDash(right, bottom - h, right - w, bottom);
    LineDash(right - w, bottom, left + w, bottom);
    LineDash(left + w, bottom, left, bottom - h);
    LineDash(left, bottom - h, left, top + h);
    LineDash(left, top + h, left + w, top);
}

void TView::PolygonCloseDash() {
    const fw::Color pen = fPenColor;
    fPenColor = fFillColor;
    PolygonAdd(fPolygonX.at(1), fPolygonY.at(1));
    auto figure = ViewShapes::PolygonFigure(*this);
    figure->BorderColor = fFillColor;
    ViewShapes::Append(*this, figure);
    fPenColor = pen;
    for (int64_t j = 1; j < fPolygonCount; ++j) {
        LineDash(fPolygonX.at(static_cast<size_t>(j)), fPolygonY.at(static_cast<size_t>(j)),
                 fPolygonX.at(static_cast<size_t>(j + 1)), fPolygonY.at(static_cast<size_t>(j + 1)));
        fw::YieldToNextThread();
    }
    ViewShapes::ClosePolygon(*this);
}
