#pragma once
// Layout along one axis of the grid (columns or rows): which index is shown first for a
// scroll bar's value, which index lies under a point, where an index lies on the canvas
// and how many indexes fit a page. Hidden indexes take no room; index 0 is the header,
// whose size counts before the body only while the header is shown.
#include "grid/engine/GridArray.h"
#include "grid/engine/VisibleLine.h"

#include <cstdint>

namespace grid {

struct GridAxis {
    const VisibleLine& visible;
    const GridLine<int64_t>& sizes;
    int64_t count;
    bool headerShown;

    int64_t HeaderSize() const { return headerShown ? sizes(0) : 0; }
    // The (max(barValue + 1, 1))-th visible index of 1..count (the first without a bar);
    // count when fewer are visible, 0 without indexes. O(log n) through the visible
    // line's prefix counts.
    int64_t FirstShown(const int64_t* barValue) const;

    struct Hit {
        int64_t index = 0, low = 0, high = 0;
    };
    // The visible index from `first` on whose span holds p strictly inside (low < p <
    // high), the last such; index 0 when none does. The walk stops at the first index that
    // starts at or past both p and the canvas's far edge `extent`: with sizes of 0 or more
    // none after it can hold p, and the drawing stops there too. So it costs the indexes
    // shown, not the grid.
    Hit HitAt(int64_t first, int64_t p, int64_t extent) const;
    // The last sizeable visible index from `first` on whose far border (its span's high
    // end) lies within 5 pixels of p (high - 5 < p < high + 5); index 0 when none does.
    // The walk stops as HitAt's does, at an index starting at or past p + 5 and `extent`.
    Hit BorderNear(int64_t first, int64_t p, int64_t extent, const GridLine<bool>& sizeable) const;
    // The span of the index `target` counted from `first` (both included), or of the last
    // visible index before it; nothing counted leaves the header's own span [0, header).
    Hit SpanOf(int64_t first, int64_t target) const;
    // Visible indexes from `first` that fit in `length` after the header, less one, at
    // least 1; 1 when first is 0.
    int64_t PageStep(int64_t first, int64_t length) const;

  private:
    // Calls f(index, low, high) for the visible indexes from `first` on, in order, until
    // one starts at or past `until`.
    template <class F> void WalkShown(int64_t first, int64_t until, F&& f) const;
};

} // namespace grid
