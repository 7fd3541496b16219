// Solid pen shapes: rectangles, rounded rectangles, ovals, arcs, lines and pen moves.
#include "framework/core/Rounding.h"
#include "framework/core/Thread.h"
#include "framework/core/shapes/ArcShape.h"
#include "framework/core/shapes/CurveShape.h"
#include "framework/core/shapes/OvalShape.h"
#include "framework/core/shapes/RoundRectShape.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"
#include "view/ViewHelpers.h"
#include "view/ViewRect.h"

#include <cmath>
#include <memory>

using ViewShapes::Scaled;

namespace {

// The border and line width of the thin variants.
constexpr double kThinWidth = 0.4;
// The full turn of an arc's sweep.
constexpr double kFullTurn = 6.28;

// A rectangle centred on the nearest whole midpoint, both edges counted.
void RecordRect(TView& view, int64_t top, int64_t left, int64_t bottom, int64_t right, double borderWidth) {
    // The position is the rounded midpoint multiplied by fScale. Width and height are left
    // unscaled and carry the scale in the shape's Scale.
    auto shape = std::make_shared<fw::RectShape>();
    shape->X = view.fScale * static_cast<double>(fw::Round(ViewRect::HalfSum(left, right)));
    shape->Y = view.fScale * static_cast<double>(fw::Round(ViewRect::HalfSum(top, bottom)));
    shape->Width = ViewRect::Span(left, right, 1);
    shape->Height = ViewRect::Span(top, bottom, 1);
    shape->Scale = view.fScale;
    ViewShapes::ApplyFilledStyle(*shape, view, borderWidth);
    ViewShapes::Append(view, shape);
}

// The pen ends at the scaled second point, so a later LineTo continues from there.
void RecordLine(TView& view, int64_t x1, int64_t y1, int64_t x2, int64_t y2, double width) {
    auto shape = std::make_shared<fw::CurveShape>();
    shape->X = Scaled(view, x1);
    shape->Y = Scaled(view, y1);
    shape->X2 = Scaled(view, x2);
    shape->Y2 = Scaled(view, y2);
    shape->Order = 0;
    shape->Scale = view.fScale;
    ViewShapes::ApplyLineStyle(*shape, view, width);
    ViewShapes::Append(view, shape);
    view.fPenPosX = static_cast<float>(Scaled(view, x2));
    view.fPenPosY = static_cast<float>(Scaled(view, y2));
}

} // namespace

void TView::FrameRect(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    // In dashed mode, both this and the thin variant draw with dashes, which have no width of
    // their own.
    if (fDash) return FrameRectDash(top, left, bottom, right);
    RecordRect(*this, top, left, bottom, right, static_cast<double>(fPenWidth));
}

void TView::FrameRectThin(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    if (fDash) return FrameRectDash(top, left, bottom, right);
    RecordRect(*this, top, left, bottom, right, kThinWidth);
}

void TView::FrameRoundRect(int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t cornerHeight,
                           int64_t cornerWidth) {
    // Dashed mode passes the corners halved, and FrameRoundRectDash halves them again for its
    // diagonals. A cornerWidth of 20 gives a background corner of 10 and diagonals cut 5 in from
    // each side.
    if (fDash) return FrameRoundRectDash(top, left, bottom, right, cornerHeight / 2, cornerWidth / 2);
    auto shape = std::make_shared<fw::RoundRectShape>();
    ViewShapes::PlaceInBox(*shape, *this, top, left, bottom, right);
    shape->CornerHeight = static_cast<double>(cornerHeight);
    shape->CornerWidth = static_cast<double>(cornerWidth);
    ViewShapes::ApplyFilledStyle(*shape, *this, static_cast<double>(fPenWidth));
    ViewShapes::Append(*this, shape);
}

void TView::FrameOval(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    // In dashed mode a circle goes to FrameCircleDash. Any other oval sets the pen colour to grey,
    // and the pen keeps that colour after the call.
    if (fDash) {
        if (ViewRect::Extent(left, right) == ViewRect::Extent(top, bottom))
            return FrameCircleDash(top, left, bottom, right);
        // A dashed oval that is no circle shows as a solid one with a light grey border.
        fPenColor = ViewConst::GetColor("200.200.200");
    }
    auto shape = std::make_shared<fw::OvalShape>();
    ViewShapes::PlaceInBox(*shape, *this, top, left, bottom, right);
    shape->Segments = 40;
    ViewShapes::ApplyFilledStyle(*shape, *this, static_cast<double>(fPenWidth));
    ViewShapes::Append(*this, shape);
}

void TView::Arc(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t xStart, int64_t yStart,
                int64_t xEnd, int64_t yEnd) {
    auto shape = std::make_shared<fw::ArcShape>();
    ViewShapes::PlaceInBox(*shape, *this, top, left, bottom, right);
    shape->Segments = 40;
    ViewShapes::ApplyFilledStyle(*shape, *this, static_cast<double>(fPenWidth));
    // Integer division truncates the centre: left 0 and right 5 give cx 2.
    int64_t cx = (left + right) / 2;
    int64_t cy = (top + bottom) / 2;
    // atan2 gives angles in (-π, π]. If the end angle is not past the start, 6.28 is added to keep
    // the sweep positive. For example, a start of 0 and an end of -1.5708 sweep 4.7092, and equal
    // angles sweep a full 6.28.
    double start = std::atan2(static_cast<double>(yStart - cy), static_cast<double>(xStart - cx));
    double end = std::atan2(static_cast<double>(yEnd - cy), static_cast<double>(xEnd - cx));
    shape->StartAngle = start;
    shape->ArcAngle = end > start ? end - start : end - start + kFullTurn;
    ViewShapes::Append(*this, shape);
}

void TView::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    RecordLine(*this, x1, y1, x2, y2, static_cast<double>(fPenWidth));
}

void TView::LineThin(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    RecordLine(*this, x1, y1, x2, y2, kThinWidth);
}

void TView::MoveTo(int64_t x, int64_t y) {
    fPenPosX = static_cast<float>(Scaled(*this, x));
    fPenPosY = static_cast<float>(Scaled(*this, y));
}

// In dashed mode the stored pen position, which is already scaled, is divided back by fScale and
// truncated. DrawPattern then moves the pen to the end point. The solid path uses the stored
// position as it is, without scaling it again.
void TView::LineTo(int64_t x, int64_t y) {
    if (fDash) {
        double fromX = static_cast<double>(fPenPosX) / static_cast<double>(fScale);
        double fromY = static_cast<double>(fPenPosY) / static_cast<double>(fScale);
        return LineDash(fw::Trunc(fromX), fw::Trunc(fromY), x, y);
    }
    auto shape = std::make_shared<fw::CurveShape>();
    shape->X = fPenPosX;
    shape->Y = fPenPosY;
    shape->X2 = Scaled(*this, x);
    shape->Y2 = Scaled(*this, y);
    shape->Scale = fScale;
    ViewShapes::ApplyLineStyle(*shape, *this, static_cast<double>(fPenWidth));
    ViewShapes::Append(*this, shape);
    fPenPosX = static_cast<float>(Scaled(*this, x));
    fPenPosY = static_cast<float>(Scaled(*this, y));
}

// Font, size, strike-through, pattern, dash length and scale are left as they were.
void TView::PenNormal() {
    fPenColor = ViewConst::GetColor("0.0.0");
    fPenWidth = 1;
    fFillColor = ViewConst::GetColor("255.255.255");
    fOpacity = 100;
    fTextItalic = false;
    fTextBold = false;
    fTextUnderline = false;
    fDash = false;
}

// Lines fan out from the top-left corner to points every 3 pixels down the right edge, and then
// from points along the top edge to the bottom-left corner. Top 0 and bottom 10 give y values 0,
// 3, 6 and 9, which is four lines. Each loop stops at kMaxPieces lines.
void TView::HatchRect(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    FrameRect(top, left, bottom, right);
    int64_t lines = 0;
    for (int64_t y = top; y < bottom && lines < ViewShapes::kMaxPieces; y += 3, ++lines) {
        Line(left, top, right, y);
        fw::YieldToNextThread();
    }
    lines = 0;
    for (int64_t x = left; x < right && lines < ViewShapes::kMaxPieces; x += 3, ++lines) {
        Line(x, top, left, bottom);
        fw::YieldToNextThread();
    }
}
