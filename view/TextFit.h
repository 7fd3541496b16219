#pragma once
// How much of a text fits a width on the drawing view, found with few measurements. A long
// text is measured in ever longer beginnings, never whole just to learn that it does not
// fit, and a growing line is measured at a few lengths (doubling, then halving the gap),
// never once for each of its characters.
#include "view/TextChars.h"

#include <cstdint>
#include <functional>
#include <optional>

class TView;

namespace ViewText {

// What a probe found at one number of a growing series: whether the property holds there,
// and whether the number already lies at or past the series' end.
struct Probe {
    bool holds;
    bool atEnd;
};

// The first number from 0 on at which probe holds, or nothing when it holds nowhere up to the
// end. The property must keep holding once it holds (widths grow with the text).
std::optional<int64_t> FirstHolding(const std::function<Probe(int64_t)>& probe);

// The text's width when it is at most limit wide; otherwise the width of a beginning of the
// text that is already wider than limit.
int64_t WidthUpTo(TView& view, const fw::Text& text, int64_t limit);

// A line runs from lineStart to from; the characters from there to `to` are added one at a
// time. Returns the end of the first character whose addition makes the line wider than
// limit, or nothing when the line stays within limit up to `to`. width receives the width
// measured last.
std::optional<size_t> FirstTooWide(TView& view, const TextChars& chars, size_t lineStart, size_t from,
                                   size_t to, int64_t limit, int64_t& width);

} // namespace ViewText
