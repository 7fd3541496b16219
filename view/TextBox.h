#pragma once
// Text boxes of the module ViewConst: a text drawn in a box on the drawing view
// ViewConst::gView, on one line or word-wrapped, measured in that view's text state.
// A null gView raises fw::NilObjectException. Justify codes: 1 centred, -1 right,
// -2 (and any other value) left.
#include "framework/core/Text.h"

#include <cstdint>

namespace ViewConst {

void TextBox(fw::Text text, int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t justify,
             bool centerVertically);

// The word wrap: draws the text line by line from (x, y), breaking at "|" and where a
// line grows wider than boxWidth. A growing line is measured at a few lengths, not after
// each character; width receives the width measured last.
void TextBoxSplitIntoLines(const fw::Text& text, int64_t justify, int64_t top, int64_t left, int64_t bottom,
                           int64_t right, int64_t lineHeight, int64_t& width, int64_t startX, int64_t& y,
                           int64_t hCenter, int64_t vCenter, int64_t boxWidth);
// Draws one wrapped line when it lies within the box's bottom, then empties it and moves
// y down one line.
void TextBoxDrawIt(fw::Text& line, int64_t& x, int64_t& y, int64_t justify, int64_t top, int64_t left,
                   int64_t bottom, int64_t right, int64_t hCenter, int64_t lineHeight);

// Removes blanks, tabs, line feeds and carriage returns from the end, in one pass.
void DropTrailingWhitespace(fw::Text& text);
// Splits a line that its last character made too wide: keeps the head in line and
// returns the text carried over to the next line.
fw::Text StringParts(fw::Text& line);
// True when the character at position (from 1) is A-Z and the one before it a-z.
bool UpperCaseToLowerCaseTransition(const fw::Text& text, int64_t position);

} // namespace ViewConst
