#pragma once
// Pixel checks for drawing into off-screen pictures.
#include "framework/core/Color.h"
#include "framework/core/Picture.h"
#include <cstdlib>
#include <ostream>

namespace fw {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
              << ")";
}
} // namespace fw

namespace gfxtest {

inline bool Near(const fw::Color& a, const fw::Color& b, int tolerance = 8) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// Pixels in the rectangle that differ from white (on an opaque picture).
inline int InkCount(const fw::Picture& p, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (!Near(p.Pixel(i, j), fw::Color::RGB(255, 255, 255), 60)) ++n;
    return n;
}

// Pixels at which two pictures of the same size differ.
inline int DifferentPixels(const fw::Picture& a, const fw::Picture& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) ++n;
    return n;
}

const fw::Color kWhite = fw::Color::RGB(255, 255, 255);
const fw::Color kBlack = fw::Color::RGB(0, 0, 0);
const fw::Color kRed = fw::Color::RGB(255, 0, 0);
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);
const fw::Color kBlue = fw::Color::RGB(0, 0, 255);

} // namespace gfxtest
