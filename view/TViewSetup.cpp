// Bringing a view into use, and its background picture.
#include "framework/core/Picture.h"
#include "framework/core/Timer.h"
#include "framework/core/shapes/Group2D.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"
#include "view/ViewGlobals.h"
#include "view/ViewHelpers.h"

#include <memory>

// gView is set to this view, so text boxes draw on the view set up most recently. fPicDepth and
// fPicColor are set before SetPicSize, which uses both to make and fill the picture.
// SetScrollbarScale runs last because it needs fPic and fCanvas, and it throws when a bar and a
// picture exist without a canvas.
void TView::IView(fw::ScrollBar* xScrollbar, fw::ScrollBar* yScrollbar, fw::Canvas* canvas, int64_t width,
                  int64_t height) {
    fEnableDraw = true;
    fXScrollbar = xScrollbar;
    fYScrollbar = yScrollbar;
    fCanvas = canvas;
    fPrintFontAdjustment = 0;
    ViewConst::gView = this;
    fTimer = std::make_shared<fw::Timer>();
    fOffPageColor = fw::Color::RGB(100, 100, 100);
    fPageEdgeColor = fw::Color::RGB(0, 0, 0);
    fDash = false;
    fDashLen = 3;
    fPolygonCount = 0;
    fPenWidth = 1;
    fPenColor = ViewConst::GetColor("0.0.0");
    fFillColor = ViewConst::GetColor("255.255.255");
    fScale = 1.0f;
    fInverseScale = 1.0f;
    fPicDepth = 32;
    fOpacity = 100;
    fPicColor = ViewConst::GetColor("255.255.255");
    SetPicSize(width, height);
    fObjects = std::make_shared<fw::Group2D>();
    SetScrollbarScale();
}

void TView::SetPicSize(int64_t width, int64_t height) {
    fPicWidth = width;
    fPicHeight = height;
    // The size is stored either way, but a zero width or height makes no new picture and leaves
    // fPic as it was.
    if (width != 0 && height != 0) {
        // A size that no picture can hold leaves the view without one: it paints its
        // shapes only.
        fPic = ViewShapes::PictureFits(width, height)
                   ? fw::Picture::Make(width, height, static_cast<int>(fPicDepth))
                   : nullptr;
    }
    SetBackgroundColor(fPicColor);
}

void TView::SetBackgroundColor(fw::Color color) {
    fPicColor = color;
    // Without a picture only the colour is kept, and SetPicSize applies it to any picture it makes
    // later.
    if (!fPic) return;
    fw::Graphics* g = fPic->Graphics();
    if (!g) return;
    g->ForeColor = color;
    g->FillRect(0, 0, static_cast<double>(fPicWidth), static_cast<double>(fPicHeight));
    g->Flush();
}
