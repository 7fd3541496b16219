/*
 * Maps a code point to its simple upper or lower case: ASCII by arithmetic, every other code point
 * by a binary search of a sorted table of runs, each covering first to last at a stride and
 * shifting its members by a fixed offset.
 */
#include "framework/core/CaseMap.h"

#include "framework/core/CaseMapTables.h"

#include <algorithm>
#include <iterator>

namespace fw {
namespace {

template <size_t N> uint32_t Map(const casemap::CaseRun (&runs)[N], uint32_t cp) {
    // The last run that starts at or before cp.
    const auto* after =
        std::upper_bound(std::begin(runs), std::end(runs), cp,
                         [](uint32_t c, const casemap::CaseRun& run) { return c < run.first; });
    // A code point below the first run's start is unchanged.
    if (after == std::begin(runs)) return cp;
    const casemap::CaseRun& run = *(after - 1);
    // For a run with first 10, last 20 and stride 2, code point 14 is mapped, while 15 (off the
    // stride) and 21 (past last) come back unchanged.
    if (cp > run.last || (cp - run.first) % run.stride != 0) return cp;
    // The offset can be negative, so the sum is taken in int64_t.
    return static_cast<uint32_t>(static_cast<int64_t>(cp) + run.offset);
}

} // namespace

uint32_t UpperCaseOf(uint32_t codePoint) {
    if (codePoint < 0x80) return (codePoint >= 'a' && codePoint <= 'z') ? codePoint - ('a' - 'A') : codePoint;
    return Map(casemap::kUpperRuns, codePoint);
}

uint32_t LowerCaseOf(uint32_t codePoint) {
    if (codePoint < 0x80) return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
    return Map(casemap::kLowerRuns, codePoint);
}

} // namespace fw
