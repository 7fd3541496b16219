#include "grid/engine/GridAxis.h"

#include "framework/core/Thread.h"

#include <algorithm>

namespace grid {

int64_t GridAxis::FirstShown(const int64_t* barValue) const {
    const int64_t n = barValue ? std::max<int64_t>(*barValue + 1, 1) : 1;
    const int64_t index = visible.NthVisible(n);
    return index == 0 || index > count ? std::max<int64_t>(count, 0) : index;
}

GridAxis::Hit GridAxis::HitAt(int64_t first, int64_t p) const {
    Hit hit;
    int64_t edge = HeaderSize();
    for (int64_t i = visible.VisibleFrom(std::max<int64_t>(first, 1)); i != 0 && i <= count;
         i = visible.NextVisible(i)) {
        const int64_t low = edge;
        edge += sizes(i);
        if (low < p && p < edge) hit = Hit{i, low, edge};
        fw::YieldToNextThread();
    }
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
