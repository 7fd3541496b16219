/*
 * Walks one axis's visible indexes run by run through RunFrom, which folds each run of visible
 * size-0 indexes into its last member, so every walk pays only for indexes that take room. HitAt
 * and BorderNear ride on ForEachShown and ForEachRun, while SpanOf and PageStep step the runs
 * themselves, each starting its edge at the header size.
 */
#include "grid/engine/GridAxis.h"

#include "framework/core/Thread.h"

#include <algorithm>

namespace grid {

int64_t GridAxis::FirstShown(const int64_t* barValue) const {
    // A missing or negative bar value asks for the first visible index.
    const int64_t n = barValue ? std::max<int64_t>(*barValue + 1, 1) : 1;
    const int64_t index = visible.NthVisible(n);
    // NthVisible's 0, or an index past count, falls back to count, clamped to 0.
    return index == 0 || index > count ? std::max<int64_t>(count, 0) : index;
}

GridAxis::Run GridAxis::RunFrom(int64_t i) const {
    fw::YieldToNextThread();
    if (sizes(i) != 0) return Run{i, visible.NextVisible(i)};
    const int64_t sized = visible.SizedFrom(i);
    // With no sized index within count, the run ends at the last visible index up to count, never
    // before i, and nothing follows.
    if (sized == 0 || sized > count) return Run{std::max(visible.LastVisible(count), i), 0};
    return Run{visible.PreviousVisible(sized), sized};
}

GridAxis::Hit GridAxis::HitAt(int64_t first, int64_t p, int64_t extent) const {
    Hit hit;
    ForEachShown(first, std::max(p, extent), [&](int64_t i, int64_t low, int64_t high) {
        if (low < p && p < high) hit = Hit{i, low, high};
    });
    return hit;
}

GridAxis::Hit GridAxis::BorderNear(int64_t first, int64_t p, int64_t extent,
                                   const GridLine<bool>& sizeable) const {
    Hit hit;
    ForEachRun(first, std::max(p + 5, extent),
               [&](int64_t runFirst, int64_t last, int64_t low, int64_t high) {
                   // Only borders strictly within 5 pixels count: a high of 100 matches p from 96
                   // to 104.
                   if (high - 5 >= p || p >= high + 5) return;
                   // A grabbed 0 keeps the earlier hit; a later match overwrites it, so the last
                   // border near p wins.
                   const int64_t grabbed = sizeable(last) ? last : LastFlagged(runFirst, last, sizeable);
                   if (grabbed != 0) hit = Hit{grabbed, low, high};
               });
    return hit;
}

int64_t GridAxis::LastFlagged(int64_t runFirst, int64_t last, const GridLine<bool>& flags) const {
    for (int64_t i = flags.LastEqual(runFirst, last, true); i >= runFirst;
         i = flags.LastEqual(runFirst, i - 1, true))
        if (visible(i)) return i;
    return 0;
}

GridAxis::Hit GridAxis::SpanOf(int64_t first, int64_t target) const {
    Hit span{target, 0, HeaderSize()};
    for (int64_t i = visible.VisibleFrom(std::max<int64_t>(first, 1)); i != 0 && i <= target;) {
        const Run run = RunFrom(i);
        span.low = span.high;
        span.high += sizes(run.last);
        i = run.next;
    }
    return span;
}

int64_t GridAxis::PageStep(int64_t first, int64_t length) const {
    if (first <= 0) return 1;
    int64_t sum = HeaderSize(), fitting = 0;
    for (int64_t i = visible.VisibleFrom(first); i != 0 && i <= count;) {
        const Run run = RunFrom(i);
        if (sum >= length) { // a header as long as the view: the first line alone is counted
            ++fitting;
            break;
        }
        // Prefix counts take in every visible index of the run, size-0 ones included.
        fitting += visible.CountVisible(run.last) - visible.CountVisible(i - 1);
        sum += sizes(run.last);
        if (sum >= length) break;
        i = run.next;
    }
    // Three fitting indexes give a step of 2.
    return std::max<int64_t>(fitting - 1, 1);
}

} // namespace grid
