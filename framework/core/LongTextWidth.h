#pragma once
// Widths of texts of any length. A drawing backend keeps a line's width in a fixed-point
// unit that holds about 2 million pixels; a longer line would come back wrapped, even as 0.
// A text that could come near that at its size is therefore measured line by line (the
// widest line counts), each line in pieces whose widths add up. A text that cannot come near
// it is measured whole, as it is.
#include <functional>
#include <string_view>

namespace fw {

// The width of the UTF-8 text at the text size (pixels; 0 or less, or not finite, is the
// default 12), from measure, which gives the width of a text of one or more whole lines.
double LongTextWidth(std::string_view utf8, double textSize,
                     const std::function<double(std::string_view)>& measure);

} // namespace fw
