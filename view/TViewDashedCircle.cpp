// The dashed circle: a filled oval behind 31 short solid lines stepped around the rim.
#include "framework/core/Rounding.h"
#include "framework/core/Thread.h"
#include "framework/core/shapes/OvalShape.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"
#include "view/ViewRect.h"

#include <cmath>
#include <memory>

using ViewShapes::Scaled;

namespace {

// The rim is walked in single precision with these constants, not with multiples of pi.
constexpr float kFirstAngle = 0.2f;
// Every step of 0.1 radian ends one piece, and the pieces alternate between drawn and skipped. So
// a dash and a gap each span about 0.1 radian of the rim, and the first piece, from angle 0 to
// 0.2, is drawn.
constexpr double kAngleStep = 0.1;
// Between these two angles the point lies on the left half. There the square root, which is never
// negative, is subtracted from the centre instead of added.
constexpr double kLeftHalfStart = 1.57;
constexpr double kLeftHalfEnd = 4.71;
// The loop stops at the first angle past this value, so the last piece ends just past a full turn.
constexpr double kLastAngle = 6.28;

} // namespace

// FrameOval calls this in dashed mode when the width equals the height. The pen colour takes the
// fill colour only while the background oval is styled, and it is restored before the rim is
// walked.
void TView::FrameCircleDash(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    const fw::Color pen = fPenColor;
    fPenColor = fFillColor;
    auto background = std::make_shared<fw::OvalShape>();
    background->Segments = 40;
    // One pixel smaller than the solid oval, bordered in its own fill colour.
    ViewShapes::PlaceInBox(*background, *this, top, left, bottom, right);
    background->Width -= 1;
    background->Height -= 1;
    ViewShapes::ApplyFilledStyle(*background, *this, static_cast<double>(fPenWidth));
    background->BorderColor = fFillColor;
    ViewShapes::Append(*this, background);
    fPenColor = pen;
    // With fDash false, LineTo records solid segments instead of calling LineDash. The method sets
    // fDash to true at the end whatever it was before.
    fDash = false;

    const float cx = static_cast<float>(ViewRect::Middle(left, right));
    const float cy = static_cast<float>(ViewRect::Middle(top, bottom));
    const float r = static_cast<float>(ViewRect::Extent(top, bottom) / 2);
    // The square root of r squared is r, so the walk starts at the rightmost point, at angle 0.
    float xs = static_cast<float>(std::sqrt(static_cast<double>(r * r)));
    MoveTo(fw::Trunc(cx + static_cast<float>(fw::Round(xs))), fw::Trunc(cy));

    float t = kFirstAngle;
    bool drawn = true;
    do {
        // The point's height comes from the sine, and its horizontal distance from the centre
        // comes from Pythagoras. Both are rounded to whole pixels before use.
        const float y = static_cast<float>(r * std::sin(static_cast<double>(t)));
        const float rest = r * r - y * y;
        xs = static_cast<float>(std::sqrt(static_cast<double>(rest)));
        const float py = cy + static_cast<float>(fw::Round(y));
        const bool leftHalf = kLeftHalfStart < t && t < kLeftHalfEnd;
        const float px =
            leftHalf ? cx - static_cast<float>(fw::Round(xs)) : cx + static_cast<float>(fw::Round(xs));
        if (drawn)
            LineTo(fw::Trunc(px), fw::Trunc(py));
        else
            MoveTo(fw::Trunc(px), fw::Trunc(py));
        drawn = !drawn;
        t = static_cast<float>(static_cast<double>(t) + kAngleStep);
        fw::YieldToNextThread();
    } while (!(t > kLastAngle));
    fDash = true;
}
