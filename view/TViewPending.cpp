// Painting, scrolling and input capture, waiting for the framework's canvas and scroll bar.
#include "view/TView.h"
#include "view/ViewHelpers.h"

// Nothing is stored here, so the canvas, the bars and the picture size keep the values of a new
// object: null and zero.
void TView::IView(fw::ScrollBar* xScrollbar, fw::ScrollBar* yScrollbar, fw::Canvas* canvas, int64_t width,
                  int64_t height) {}
void TView::SetPicSize(int64_t width, int64_t height) {}
void TView::SetBackgroundColor(fw::Color color) {}
void TView::refreshCanvas(fw::Graphics* graphics, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {}
void TView::refreshBackground(fw::Graphics* graphics) {}
void TView::SetCtrlKeys(int64_t x, int64_t y, bool click) {}
void TView::ScrollbarXChanged() {}
void TView::ScrollbarYChanged() {}
void TView::SetScrollbarScale() {}
// GetClipRect and GetExtentRect leave their out parameters as the caller passed them in.
void TView::GetClipRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) {}
void TView::GetExtentRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) {}
void TView::ScrollPointIntoView(int64_t x, int64_t y) {}

namespace ViewConst {
// The result is -1 for every menu and text, so a caller never finds an entry.
int64_t IndexOfPopup(const fw::PopupMenu* menu, const fw::Text& text) {
    return -1;
}
} // namespace ViewConst
