/*
 * An 8-bit RGBA color, equal only when all four channels match; RGB keeps only each int's low
 * byte.
 */
#pragma once
#include <cstdint>

namespace fw {

struct Color {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;  // alpha 255 is opaque
    static Color RGB(int r, int g, int b) { return Color{uint8_t(r), uint8_t(g), uint8_t(b), 255}; }
    bool operator==(const Color&) const = default;
};

} // namespace fw
