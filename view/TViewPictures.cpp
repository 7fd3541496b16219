// Picture shapes: a picture stretched into a box, turned, at double resolution, as an
// icon, and centred on a point.
#include "framework/core/Picture.h"
#include "framework/core/shapes/PixmapShape.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"

#include <memory>

using ViewShapes::Scaled;

namespace {

// Degrees to radians as the view has always turned pictures.
constexpr double kDegreesPerRadian = 57.3;
// The resolution of a double-resolution copy, in pixels per inch.
constexpr double kHiResolution = 144;

// The whole of a picture drawn stretched into a new picture. Without pixels (a size of
// zero or less) the copy stays empty.
TView::PicturePtr StretchedCopy(const fw::Picture& source, fw::PicturePtr copy) {
    if (fw::Graphics* g = copy->Graphics()) {
        g->DrawPicture(source, 0, 0, copy->Width(), copy->Height(), 0, 0, source.Width(), source.Height());
        g->Flush();
    }
    return copy;
}

// The picture, or a copy of exactly the box's size when it has another size; null when
// the box is empty or larger than any picture can be.
TView::PicturePtr FittedToBox(const TView::PicturePtr& picture, int64_t width, int64_t height,
                              bool alwaysTransparent) {
    if (width == picture->Width() && height == picture->Height()) return picture;
    if (!ViewShapes::PictureFits(width, height)) return nullptr;
    auto copy = StretchedCopy(*picture, fw::Picture::Make(width, height, 32));
    if (alwaysTransparent || !picture->HasAlphaChannel()) copy->Transparent = picture->Transparent;
    return copy;
}

std::shared_ptr<fw::PixmapShape> FilledPixmap(const TView& view, TView::PicturePtr picture) {
    auto shape = std::make_shared<fw::PixmapShape>(std::move(picture));
    shape->Fill = static_cast<double>(view.fOpacity);
    shape->FillColor = view.fFillColor;
    return shape;
}

// A pixmap whose top-left corner lies at (left, top), centred by `divisor` of its size.
void RecordPictureFrom(TView& view, std::shared_ptr<fw::PixmapShape> shape, int64_t left, int64_t top,
                       int64_t divisor) {
    shape->Scale = view.fScale;
    shape->X = Scaled(view, left + shape->Image->Width() / divisor);
    shape->Y = Scaled(view, top + shape->Image->Height() / divisor);
    ViewShapes::Append(view, shape);
}

} // namespace

void TView::DrawPictureAt(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                          int64_t height) {
    if (!picture) return;
    PicturePtr fitted = FittedToBox(picture, width, height, false);
    if (!fitted) return;
    auto shape = FilledPixmap(*this, fitted);
    RecordPictureFrom(*this, shape, left, top, 2);
}

void TView::DrawRotatePictureAt(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                                int64_t height, int64_t angle) {
    if (!picture) return;
    PicturePtr fitted = FittedToBox(picture, width, height, true);
    if (!fitted) return;
    auto shape = FilledPixmap(*this, fitted);
    shape->Scale = fScale;
    shape->Rotation = static_cast<double>(angle) / kDegreesPerRadian;
    RecordPictureFrom(*this, shape, left, top, 2);
}

void TView::DrawPictureAtHiRes(const PicturePtr& picture, int64_t left, int64_t top, int64_t width,
                               int64_t height) {
    if (!picture) return;
    PicturePtr used = picture;
    const bool otherSize = width != picture->Width() || height != picture->Height();
    if (otherSize && width > 0 && height > 0) {
        if (!ViewShapes::PictureFits(width, height) || !ViewShapes::PictureFits(2 * width, 2 * height))
            return;
        used = StretchedCopy(*picture, fw::Picture::Make(2 * width, 2 * height));
        if (!picture->HasAlphaChannel()) used->Transparent = picture->Transparent;
        used->HorizontalResolution = kHiResolution;
        used->VerticalResolution = kHiResolution;
    }
    RecordPictureFrom(*this, FilledPixmap(*this, used), left, top, 4);
}

void TView::DrawIconAt(const PicturePtr& picture, int64_t x, int64_t y) {
    if (!picture) return;
    picture->Transparent = 1;
    auto shape = FilledPixmap(*this, picture);
    const int64_t width = picture->Width(), height = picture->Height();
    if (width == 32) {
        shape->Scale = fScale;
        shape->X = Scaled(*this, x + width / 2);
        shape->Y = Scaled(*this, y + height / 2);
    } else {
        // Any other icon is drawn at a quarter of its size.
        shape->Scale = fScale / 4;
        shape->X = Scaled(*this, x + (width / 4) / 2);
        shape->Y = Scaled(*this, y + (height / 4) / 2);
    }
    ViewShapes::Append(*this, shape);
}

void TView::PlotTinyIcon(int64_t x, int64_t y, const PicturePtr& picture) {
    auto shape = std::make_shared<fw::PixmapShape>(picture);
    shape->X = Scaled(*this, x);
    shape->Y = Scaled(*this, y);
    shape->Scale = fScale;
    ViewShapes::Append(*this, shape);
}
