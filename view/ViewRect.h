#pragma once
// Widths, heights and middles of rectangles at any coordinates: computed wider than the
// coordinates, so that no pair of 64-bit edges overflows.
#include <cstdint>
#include <limits>

namespace ViewRect {

// to - from (+ extra) as a floating number: exact wherever the 64-bit difference is.
inline double Span(int64_t from, int64_t to, int64_t extra = 0) {
    return static_cast<double>(static_cast<__int128>(to) - from + extra);
}

// to - from, held to the 64-bit range.
inline int64_t Extent(int64_t from, int64_t to) {
    const __int128 d = static_cast<__int128>(to) - from;
    if (d > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (d < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// (a + b) / 2 truncated toward zero, as with whole numbers that do not overflow.
inline int64_t Middle(int64_t a, int64_t b) {
    return static_cast<int64_t>((static_cast<__int128>(a) + b) / 2);
}

// (a + b) / 2 as a floating number.
inline double HalfSum(int64_t a, int64_t b) {
    return static_cast<double>(static_cast<__int128>(a) + b) / 2.0;
}

} // namespace ViewRect
