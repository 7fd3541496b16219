#pragma once
// The drawing view: a background picture and a retained list of vector shapes, painted
// onto a canvas on request. The drawing operations never paint; each appends a shape to
// fObjects, and refreshCanvas copies the visible part of the picture and draws the list
// over it at the scroll offset. Every operation is virtual so that a subclass (the grid,
// a test with fixed text metrics) replaces it also where one operation calls another.
//
// Like its subclasses the view has no constructor: a new object holds zero, false, empty
// or null everywhere, and IView brings it into use. Main thread only.
#include "framework/core/Color.h"
#include "framework/core/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {
class Canvas;
class Graphics;
class Group2D;
class Picture;
class ScrollBar;
class Timer;
} // namespace fw

class TDocument;

class TView {
  public:
    using PicturePtr = std::shared_ptr<fw::Picture>;

    virtual ~TView();

    // Hooks: empty in the view (DoMouseCommand calls ForceRedraw).
    virtual void DoIdle();
    virtual void BumpChangeCount();
    virtual void EraseScreen();
    virtual void Draw(bool redraw);
    virtual void ForceRedraw();
    virtual void DoMouseCommand(int64_t a, int64_t b);
    virtual void DoMenuCommand(int64_t command);

    // Scrolling: the scroll bars' values are the offsets of the visible part.
    virtual void ScrollbarXChanged();
    virtual void ScrollbarYChanged();
    virtual void SetScrollbarScale();

    // Painting. A null graphics raises fw::NilObjectException before anything is drawn.
    virtual void refreshBackground(fw::Graphics* graphics);
    virtual void refreshCanvas(fw::Graphics* graphics, int64_t x1, int64_t y1, int64_t x2, int64_t y2);

    // Brings the view into use; either scroll bar may be null. The window that owns the
    // canvas and the bars keeps them alive as long as the view uses them.
    virtual void IView(fw::ScrollBar* xScrollbar, fw::ScrollBar* yScrollbar, fw::Canvas* canvas,
                       int64_t width, int64_t height);
    // Mouse position, modifier keys and double or triple click into the view globals.
    virtual void SetCtrlKeys(int64_t x, int64_t y, bool click);
    virtual void TextOut(int64_t x, int64_t y, const fw::Text& text);
    virtual void SetPicSize(int64_t width, int64_t height);
    virtual void DoSetupMenus();

    // Pen shapes (rectangles as top, left, bottom, right).
    virtual void FrameRect(int64_t top, int64_t left, int64_t bottom, int64_t right);
    virtual void MoveTo(int64_t x, int64_t y);
    virtual void LineTo(int64_t x, int64_t y);
    virtual void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void FrameRoundRect(int64_t top, int64_t left, int64_t bottom, int64_t right,
                                int64_t cornerHeight, int64_t cornerWidth);
    virtual void PolygonAdd(int64_t x, int64_t y);
    virtual void PolygonClose();
    virtual void PenNormal();
    virtual void FrameOval(int64_t top, int64_t left, int64_t bottom, int64_t right);

    // Text measurement in the current text state, at the view's own scale.
    virtual int64_t StringWidth(const fw::Text& text);
    virtual int64_t StringHeight(const fw::Text& text);

    virtual void DisableScaling();
    virtual void EnableScaling();
    virtual void HatchRect(int64_t top, int64_t left, int64_t bottom, int64_t right);
    virtual void GetClipRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right);
    virtual void DrawIconAt(const PicturePtr& picture, int64_t x, int64_t y);

    // Dashed shapes.
    virtual void FrameRectDash(int64_t top, int64_t left, int64_t bottom, int64_t right);
    virtual void FrameRoundRectDash(int64_t top, int64_t left, int64_t bottom, int64_t right,
                                    int64_t cornerHeight, int64_t cornerWidth);
    virtual void LineDash(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void FrameCircleDash(int64_t top, int64_t left, int64_t bottom, int64_t right);

    virtual void DrawPictureAt(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                               int64_t height);
    virtual void PlotTinyIcon(int64_t x, int64_t y, const PicturePtr& picture);
    virtual void GetExtentRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right);
    virtual void SetBackgroundColor(fw::Color color);
    virtual void PolygonCloseDash();
    virtual void ScrollPointIntoView(int64_t x, int64_t y);
    virtual void CanvasSave();
    virtual void CanvasRestore();
    virtual fw::Text LengthAdjustedName(const fw::Text& text, int64_t maxWidth);
    // The rectangle comes as left, top, right, bottom here.
    virtual void Arc(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t xStart, int64_t yStart,
                     int64_t xEnd, int64_t yEnd);
    virtual void TextOutRotate(int64_t x, int64_t y, const fw::Text& text, int64_t direction);
    virtual void DrawRotatePictureAt(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                                     int64_t height, int64_t angle);
    virtual void LineDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void LineDashDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void LineDashDotDot(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void LineThin(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    virtual void FrameRectThin(int64_t top, int64_t left, int64_t bottom, int64_t right);
    virtual void DrawPictureAtHiRes(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                                    int64_t height);

    // Fields, in their declared order.
    PicturePtr fPic;
    int64_t fPicDepth = 0;
    int64_t fPicHeight = 0;
    int64_t fPicWidth = 0;
    fw::Color fOffPageColor;
    fw::Color fPageEdgeColor;
    fw::Canvas* fCanvas = nullptr;
    fw::ScrollBar* fXScrollbar = nullptr;
    fw::ScrollBar* fYScrollbar = nullptr;
    int64_t fLastScrollerX = 0;
    int64_t fLastScrollerY = 0;
    bool fForClipboard = false;
    int64_t fActiveHL = 0;
    std::shared_ptr<fw::Group2D> fObjects;
    fw::Text fTextFont;
    int64_t fTextSize = 0;
    int64_t fLastTicks = 0;
    int64_t fPenWidth = 0;
    fw::Color fPenColor;
    fw::Color fFillColor;
    float fScale = 0.0f;
    float fPenPosX = 0.0f;
    float fPenPosY = 0.0f;
    int64_t fPolygonCount = 0;
    std::vector<int64_t> fPolygonX;
    std::vector<int64_t> fPolygonY;
    bool fTextItalic = false;
    bool fTextBold = false;
    bool fTextUnderline = false;
    int64_t fOpacity = 0;
    float fInverseScale = 0.0f;
    float fSaveScale = 0.0f;
    float fSaveInverseScale = 0.0f;
    int64_t fLastGetMouseX = 0;
    int64_t fLastGetMouseY = 0;
    int64_t fScaleFactor = 0;
    std::shared_ptr<TDocument> fDocument;
    bool fDash = false;
    int64_t fDashLen = 0;
    fw::Color fPicColor;
    std::shared_ptr<fw::Group2D> fSavedObjects;
    bool fEnableDraw = false;
    bool fIsPrinting = false;
    int64_t fPrintFontAdjustment = 0;
    bool fTextStrikeThrough = false;
    int64_t fPattern = 0;
    std::shared_ptr<fw::Timer> fTimer;
};
