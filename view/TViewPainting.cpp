// Painting: the visible part of the background picture, then the whole shape list at the
// scroll offset; and the area outside the picture.
#include "framework/core/Guard.h"
#include "framework/core/Picture.h"
#include "framework/core/Rounding.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/core/shapes/Group2D.h"
#include "view/TView.h"

#include <algorithm>

namespace {

int64_t ScrollValue(const fw::ScrollBar* bar) {
    return bar ? bar->Value() : 0;
}

// Puts the graphics' pen size back however the painting ends.
struct PenSizeKeeper {
    fw::Graphics& g;
    double width = fw::Trunc(g.PenWidth);
    double height = fw::Trunc(g.PenHeight);
    ~PenSizeKeeper() {
        g.PenWidth = width;
        g.PenHeight = height;
    }
};

} // namespace

void TView::refreshCanvas(fw::Graphics* graphics, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (!fEnableDraw) return;
    if (!graphics) throw fw::NilObjectException();
    const int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t width = std::max(x1, x2) - left, height = std::max(y1, y2) - top;
    const int64_t scrollX = ScrollValue(fXScrollbar), scrollY = ScrollValue(fYScrollbar);
    const int64_t sourceX = left + scrollX, sourceY = top + scrollY;
    if (fPicWidth < sourceX + width) width = fPicWidth - sourceX;
    if (fPicHeight < sourceY + height) height = fPicHeight - sourceY;
    // Copied pixel for pixel; a region past the picture's edge copies nothing, and a view
    // without a picture paints its shapes only.
    if (fPic && width > 0 && height > 0) {
        graphics->DrawPicture(*fPic, left, top, width, height, sourceX, sourceY, width, height);
    }
    if (!fObjects) throw fw::NilObjectException();
    graphics->DrawObject(*fObjects, static_cast<double>(-scrollX), static_cast<double>(-scrollY));
}

void TView::refreshBackground(fw::Graphics* graphics) {
    if (!fEnableDraw) return;
    if (!graphics || !fCanvas) throw fw::NilObjectException();
    fw::Graphics& g = *graphics;
    PenSizeKeeper keep{g};
    g.PenWidth = 1;
    g.PenHeight = 1;
    const double canvasWidth = fCanvas->Width(), canvasHeight = fCanvas->Height();
    const double picWidth = static_cast<double>(fPicWidth), picHeight = static_cast<double>(fPicHeight);
    g.ForeColor = fOffPageColor;
    g.FillRect(picWidth, picHeight, canvasWidth - picWidth, canvasHeight - picHeight);
    if (fXScrollbar && fXScrollbar->Value() == 0) {
        g.ForeColor = fOffPageColor;
        g.FillRect(picWidth, 0, canvasWidth, picHeight + 1);
        g.ForeColor = fPageEdgeColor;
        g.DrawLine(picWidth, 0, picWidth, picHeight + 1);
    }
    if (fYScrollbar && fYScrollbar->Value() == 0) {
        g.ForeColor = fOffPageColor;
        g.FillRect(0, picHeight, picWidth + 1, canvasHeight);
        g.ForeColor = fPageEdgeColor;
        g.DrawLine(0, picHeight, picWidth, picHeight);
    }
}
