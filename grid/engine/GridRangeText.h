#pragma once
// Cell rectangles as delimited text, for the system clipboard: written row by row, left
// to right, either one line per row (values joined by the delimiter, rows by the line
// break) or as one run of values joined by the delimiter.
#include "framework/core/Text.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace grid {

struct CellRange {
    int64_t firstColumn, firstRow, lastColumn, lastRow;
    int64_t Width() const { return lastColumn - firstColumn + 1; }
    int64_t Height() const { return lastRow - firstRow + 1; }
};

// The text of the range; read gives each cell's text. Yields once per cell.
fw::Text RangeToText(const CellRange& range, const fw::Text& delimiter, bool linePerRow,
                     const fw::Text& lineBreak, const std::function<fw::Text(int64_t, int64_t)>& read);

// A pasted text taken apart for a range. In line mode the text is split into lines at
// line feeds, carriage returns and carriage-return-line-feed pairs (one break each), and
// each line at the delimiter; otherwise the whole text is split at the delimiter. A cell
// that the text has no value for takes the empty text.
class RangeTextValues {
  public:
    RangeTextValues(const fw::Text& text, const CellRange& range, const fw::Text& delimiter, bool linePerRow);
    fw::Text Value(int64_t column, int64_t row) const;

  private:
    CellRange range_;
    bool linePerRow_;
    std::vector<std::vector<fw::Text>> lines_; // line mode: fields of each line
    std::vector<fw::Text> values_;             // run mode
};

// Splits at every occurrence of the delimiter (letters matched without regard to case,
// as the framework's field functions do); an empty delimiter gives one field per
// character. Linear in the text's length.
std::vector<fw::Text> SplitFields(const fw::Text& text, const fw::Text& delimiter);

} // namespace grid
