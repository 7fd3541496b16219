#include "grid/engine/GridAxis.h"

#include "framework/core/Thread.h"

#include <algorithm>

namespace grid {

int64_t GridAxis::FirstShown(const int64_t* barValue) const {
    const int64_t n = barValue ? std::max<int64_t>(*barValue + 1, 1) : 1;
    const int64_t index = visible.NthVisible(n);
    return index == 0 || index > count ? std::max<int64_t>(count, 0) : index;
}

template <class F> void GridAxis::WalkShown(int64_t first, int64_t until, F&& f) const {
    int64_t edge = HeaderSize();
    for (int64_t i = visible.VisibleFrom(std::max<int64_t>(first, 1)); i != 0 && i <= count && edge < until;
         i = visible.NextVisible(i)) {
        const int64_t low = edge;
        edge += sizes(i);
        f(i, low, edge);
        fw::YieldToNextThread();
    }
}

GridAxis::Hit GridAxis::HitAt(int64_t first, int64_t p, int64_t extent) const {
    Hit hit;
    WalkShown(first, std::max(p, extent), [&](int64_t i, int64_t low, int64_t high) {
        if (low < p && p < high) hit = Hit{i, low, high};
    });
    return hit;
}

GridAxis::Hit GridAxis::BorderNear(int64_t first, int64_t p, int64_t extent,
                                   const GridLine<bool>& sizeable) const {
    Hit hit;
    WalkShown(first, std::max(p + 5, extent), [&](int64_t i, int64_t low, int64_t high) {
        if (sizeable(i) && high - 5 < p && p < high + 5) hit = Hit{i, low, high};
    });
    return hit;
}

GridAxis::Hit GridAxis::SpanOf(int64_t first, int64_t target) const {
    Hit span{target, 0, HeaderSize()};
    for (int64_t i = visible.VisibleFrom(std::max<int64_t>(first, 1)); i != 0 && i <= target;
         i = visible.NextVisible(i)) {
        span.low = span.high;
        span.high += sizes(i);
        fw::YieldToNextThread();
    }
    return span;
}

int64_t GridAxis::PageStep(int64_t first, int64_t length) const {
    if (first <= 0) return 1;
    int64_t sum = HeaderSize(), fitting = 0;
    for (int64_t i = visible.VisibleFrom(first); i != 0 && i <= count; i = visible.NextVisible(i)) {
        ++fitting;
        sum += sizes(i);
        fw::YieldToNextThread();
        if (sum >= length) break;
    }
    return std::max<int64_t>(fitting - 1, 1);
}

} // namespace grid
