#pragma once
// Layout along one axis of the grid (columns or rows): which index is shown first for a
// scroll bar's value, which index lies under a point, where an index lies on the canvas
// and how many indexes fit a page. Hidden indexes take no room; index 0 is the header,
// whose size counts before the body only while the header is shown. A run of visible
// indexes of size 0 takes no room either, and is passed as a hidden run is: every walk
// costs the indexes that take room on the canvas, not the grid.
#include "grid/engine/SizeLine.h"
#include "grid/engine/VisibleLine.h"

#include <cstdint>

namespace grid {

struct GridAxis {
    const VisibleLine& visible;
    const SizeLine& sizes;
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
    // Of a run of indexes of size 0 its last sizeable visible index is grabbed: the border
    // is the only way left to give such a line room again.
    Hit BorderNear(int64_t first, int64_t p, int64_t extent, const GridLine<bool>& sizeable) const;
    // The span of the index `target` counted from `first` (both included), or of the last
    // visible index before it; nothing counted leaves the header's own span [0, header).
    Hit SpanOf(int64_t first, int64_t target) const;
    // Visible indexes from `first` that fit in `length` after the header, less one, at
    // least 1; 1 when first is 0.
    int64_t PageStep(int64_t first, int64_t length) const;

    // Calls f(index, low, high) for the visible indexes of 1..count from `first` on, in
    // order, until one starts at or past `until`; a run of visible indexes of size 0 is
    // passed at once, one call (low == high) for the last of the run standing for it.
    template <class F> void ForEachShown(int64_t first, int64_t until, F&& f) const {
        ForEachRun(first, until,
                   [&](int64_t, int64_t last, int64_t low, int64_t high) { f(last, low, high); });
    }
    // As ForEachShown, calling f(runFirst, last, low, high): a run's first visible index
    // too (runFirst == last for a line that takes room).
    template <class F> void ForEachRun(int64_t first, int64_t until, F&& f) const {
        int64_t edge = HeaderSize();
        for (int64_t i = visible.VisibleFrom(std::max<int64_t>(first, 1));
             i != 0 && i <= count && edge < until;) {
            const Run run = RunFrom(i);
            const int64_t low = edge;
            edge += sizes(run.last);
            f(i, run.last, low, edge);
            i = run.next;
        }
    }

  private:
    // From a visible index: the index that stands for it (itself, or the last of its run of
    // indexes of size 0 up to count) and the visible index after that (0 for none).
    struct Run {
        int64_t last, next;
    };
    Run RunFrom(int64_t i) const;
    // The last visible index of runFirst..last with its flag set, 0 when none has. It reads
    // the run's flags from its end, so it costs up to the run's length.
    int64_t LastFlagged(int64_t runFirst, int64_t last, const GridLine<bool>& flags) const;
};

} // namespace grid
