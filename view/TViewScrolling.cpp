// Scrolling: the scroll bars fitted to the picture, the canvas following a moved bar, the
// visible part and the whole extent, and a point brought into view.
#include "framework/core/Guard.h"
#include "framework/core/Picture.h"
#include "framework/core/Rounding.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ScrollBar.h"
#include "view/TView.h"
#include "view/ViewHelpers.h"

#include <algorithm>
#include <limits>

namespace {

// Fits one bar: no range when the canvas shows the whole picture side, else the hidden
// part as range and the canvas side as page.
void FitScrollbar(fw::ScrollBar& bar, int canvasSide, int pictureSide) {
    if (canvasSide >= pictureSide) {
        bar.SetMaximum(0);
        return;
    }
    bar.SetMaximum(pictureSide - canvasSide);
    bar.SetPageStep(canvasSide);
}

// The visible span of one axis: from the bar's value, as long as the bar itself, within
// the picture.
void VisibleSpan(const fw::ScrollBar* bar, int64_t pictureSide, int barLength, int64_t& from, int64_t& to) {
    if (!bar) {
        from = 0;
        to = pictureSide;
        return;
    }
    from = bar->Value();
    to = fw::Trunc(std::min(static_cast<double>(pictureSide), static_cast<double>(from + barLength)));
}

// A scroll value from a view coordinate: scaled in single precision, then rounded.
int ScrollValueFor(int64_t coordinate, float scale) {
    const int64_t value = fw::Round(static_cast<float>(coordinate) * scale);
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ScrollDelta(int64_t last, int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(last - value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void TView::SetScrollbarScale() {
    if (fXScrollbar && fPic) {
        if (!fCanvas) throw fw::NilObjectException();
        FitScrollbar(*fXScrollbar, fCanvas->Width(), fPic->Width());
    }
    if (fYScrollbar && fPic) {
        if (!fCanvas) throw fw::NilObjectException();
        FitScrollbar(*fYScrollbar, fCanvas->Height(), fPic->Height());
    }
}

void TView::ScrollbarXChanged() {
    if (!fCanvas || !fXScrollbar) return;
    const int64_t value = fXScrollbar->Value();
    fCanvas->Scroll(ScrollDelta(fLastScrollerX, value), 0, 0, 0, fw::Canvas::kToEdge, fw::Canvas::kToEdge,
                    true);
    fLastScrollerX = fXScrollbar->Value();
    fCanvas->Invalidate(true);
}

void TView::ScrollbarYChanged() {
    if (!fCanvas || !fYScrollbar) return;
    const int64_t value = fYScrollbar->Value();
    fCanvas->Scroll(0, ScrollDelta(fLastScrollerY, value), 0, 0, fw::Canvas::kToEdge, fw::Canvas::kToEdge,
                    true);
    fLastScrollerY = fYScrollbar->Value();
    fCanvas->Invalidate(true);
}

void TView::GetClipRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) {
    VisibleSpan(fXScrollbar, fPicWidth, fXScrollbar ? fXScrollbar->Width() : 0, left, right);
    VisibleSpan(fYScrollbar, fPicHeight, fYScrollbar ? fYScrollbar->Height() : 0, top, bottom);
}

void TView::GetExtentRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) {
    top = 0;
    left = 0;
    bottom = fPicHeight;
    right = fPicWidth;
}

void TView::ScrollPointIntoView(int64_t x, int64_t y) {
    int64_t top = 0, left = 0, bottom = 0, right = 0;
    GetClipRect(top, left, bottom, right);
    ViewConst::InsetRect(top, left, bottom, right, 10, 10);
    if (ViewConst::PtInRect(top, left, bottom, right, x, y)) return;
    if (fXScrollbar) fXScrollbar->SetValue(ScrollValueFor(x, fScale));
    if (fYScrollbar) fYScrollbar->SetValue(ScrollValueFor(y, fScale));
}
