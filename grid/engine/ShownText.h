#pragma once
// The part of a cell's text that the cell can show, taken before the text is measured,
// shortened or laid out, so that what lies outside the cell costs nothing to draw: the
// first lines that fit the cell's height, and of a long line only as many characters
// from its front and from its back as fit the cell's width (a shortened form keeps both
// ends of a line, never its middle).
#include "framework/core/Text.h"

#include <cstdint>

namespace grid {

// The text's first maxLines lines (a line ends at a line feed, a carriage return or a
// carriage-return-line-feed pair; the breaks between kept lines stay), each line of more
// than 2 * widthPixels characters cut to its first and its last widthPixels characters: a
// character takes at least a pixel, so a cell widthPixels wide shows no more from either
// end. The text itself when nothing is cut. Linear in the bytes of the kept lines.
fw::Text ShownText(const fw::Text& text, int64_t maxLines, int64_t widthPixels);

} // namespace grid
