// Text shapes, text measurement and the shortening of a text to a width.
#include "framework/core/Guard.h"
#include "framework/core/Picture.h"
#include "framework/core/Rounding.h"
#include "framework/core/shapes/StringShape.h"
#include "view/ShapeRecording.h"
#include "view/ShortenedNames.h"
#include "view/TView.h"
#include "view/TextFit.h"
#include "view/TextWidthCache.h"

#include <algorithm>
#include <memory>

namespace {

// Turned text: the two directions are turned by these angles (radians).
constexpr double kTurnedDown = 4.71;
constexpr double kTurnedUp = 1.57;

// A string shape in the view's text state, drawn in the pen colour.
std::shared_ptr<fw::StringShape> TextShape(const TView& view, const fw::Text& text, int64_t y) {
    auto shape = std::make_shared<fw::StringShape>();
    shape->Scale = view.fScale;
    shape->Text = text;
    shape->Italic = view.fTextItalic;
    shape->Bold = view.fTextBold;
    shape->Underline = view.fTextUnderline;
    shape->TextFont = view.fTextFont.ToUTF8();
    shape->TextSize = static_cast<double>(view.fTextSize);
    // X is the text's centre and Y its baseline, which lies half the size and 3 below y.
    shape->Y = ViewShapes::Scaled(view, y + (view.fTextSize + 6) / 2);
    shape->Fill = static_cast<double>(view.fOpacity);
    shape->FillColor = view.fPenColor;
    return shape;
}

// Text is measured on a small scratch picture in the view's text state. One picture
// serves every measurement: making one per call costs more than the measuring itself,
// and the text state is set afresh each time, so nothing of an earlier call carries over.
fw::Graphics& MeasuringGraphics(const TView& view) {
    static const fw::PicturePtr scratch = fw::Picture::Make(100, 100, 32);
    fw::Graphics* g = scratch->Graphics();
    if (!g) throw fw::NilObjectException();
    g->Italic = view.fTextItalic;
    g->Bold = view.fTextBold;
    g->Underline = view.fTextUnderline;
    g->TextFont = view.fTextFont.ToUTF8();
    g->TextSize = static_cast<float>(view.fTextSize);
    return *g;
}

} // namespace

void TView::TextOut(int64_t x, int64_t y, const fw::Text& text) {
    auto shape = TextShape(*this, text, y);
    const double width = static_cast<double>(StringWidth(text));
    shape->X = static_cast<double>(fw::Round(ViewShapes::Scaled(*this, x) + width / 2 * fScale));
    ViewShapes::Append(*this, shape);
}

void TView::TextOutRotate(int64_t x, int64_t y, const fw::Text& text, int64_t direction) {
    auto shape = TextShape(*this, text, y);
    shape->X =
        direction == 0 ? ViewShapes::Scaled(*this, x + StringWidth(text) / 2) : ViewShapes::Scaled(*this, x);
    if (text.Length() % 2 == 1) shape->X += 1;
    shape->Rotation = direction > 0 ? kTurnedDown : direction < 0 ? kTurnedUp : 0.0;
    ViewShapes::Append(*this, shape);
}

int64_t TView::StringWidth(const fw::Text& text) {
    static TextWidthCache measured;
    const TextWidthCache::State state{fTextFont.ToUTF8(), static_cast<float>(fTextSize), fTextBold,
                                      fTextItalic, fTextUnderline};
    if (auto width = measured.Find(state, text)) return *width;
    const int64_t width = fw::Trunc(MeasuringGraphics(*this).StringWidth(text));
    measured.Store(state, text, width);
    return width;
}

int64_t TView::StringHeight(const fw::Text& text) {
    return fw::Trunc(MeasuringGraphics(*this).TextHeight());
}

fw::Text TView::LengthAdjustedName(const fw::Text& text, int64_t maxWidth) {
    if (text.IsEmpty()) return fw::Text();
    if (ViewText::WidthUpTo(*this, text, maxWidth) <= maxWidth) return text;
    // The result is the last shortened form narrower than maxWidth: the one before the first
    // that is not. Forms grow by one character each, so their widths grow with their number.
    ShortenedNames names(text);
    const auto tooWide = ViewText::FirstHolding([&](int64_t number) {
        const int64_t tried = std::min(number, names.Last());
        return ViewText::Probe{StringWidth(names.At(tried)) >= maxWidth, number >= names.Last()};
    });
    if (!tooWide) return names.At(names.Last());
    return *tooWide == 0 ? fw::Text() : names.At(*tooWide - 1);
}
