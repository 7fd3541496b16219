#pragma once
// A picture centred on (X, Y), drawn Width * 72 / HorizontalResolution by
// Height * 72 / VerticalResolution pixels times Scale, turned by Rotation about its
// centre, at Fill opacity. A shape without picture draws nothing.
#include "framework/core/Picture.h"
#include "framework/core/shapes/Object2D.h"

namespace fw {

class PixmapShape : public Object2D {
  public:
    PixmapShape() = default;
    explicit PixmapShape(PicturePtr picture) : Image(std::move(picture)) {}

    PicturePtr Image;

    void Draw(Graphics& g, double dx, double dy) const override;
};

} // namespace fw
