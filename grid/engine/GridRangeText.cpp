/*
 * Turns cell rectangles into delimited text and pasted text back into per-cell values. RangeToText
 * walks the range row by row and asks read for each cell's text. RangeTextValues splits the text
 * once, at construction, into per-line fields or one flat run. Value then finds a cell's field by
 * its offset from the range's first corner, giving the empty text past the end.
 */
#include "grid/engine/GridRangeText.h"

#include "framework/core/Thread.h"

namespace grid {

namespace {

// Each '\n', each '\r' and each "\r\n" pair ends one line. A trailing break leaves a final empty
// line, and empty text gives one empty line.
std::vector<fw::Text> SplitLines(const fw::Text& text) {
    const std::string utf8 = text.ToUTF8();
    std::vector<fw::Text> lines;
    size_t start = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\n' && utf8[i] != '\r') continue;
        lines.emplace_back(utf8.substr(start, i - start));
        // Skipping the '\n' of a CRLF pair keeps it from making an extra empty line.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(utf8.substr(start));
    return lines;
}

// True when the delimiter's bytes match at position i, ASCII letters in either case.
bool DelimiterAt(const std::string& s, size_t i, const std::string& d) {
    if (i + d.size() > s.size()) return false;
    for (size_t k = 0; k < d.size(); ++k) {
        char a = s[i + k], b = d[k];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

} // namespace

std::vector<fw::Text> SplitFields(const fw::Text& text, const fw::Text& delimiter) {
    // An empty delimiter would match at every position without advancing i, so that case goes to
    // the framework's Split.
    if (delimiter.IsEmpty()) return text.Split(delimiter);
    const std::string s = text.ToUTF8(), d = delimiter.ToUTF8();
    std::vector<fw::Text> fields;
    size_t start = 0;
    // Matches never overlap, because scanning resumes past each match: with delimiter "aa", the
    // text "aaa" gives "" and "a".
    for (size_t i = 0; i < s.size();) {
        if (DelimiterAt(s, i, d)) {
            fields.emplace_back(s.substr(start, i - start));
            i += d.size();
            start = i;
        } else {
            ++i;
        }
    }
    fields.emplace_back(s.substr(start));
    return fields;
}

fw::Text RangeToText(const CellRange& range, const fw::Text& delimiter, bool linePerRow,
                     const fw::Text& lineBreak, const std::function<fw::Text(int64_t, int64_t)>& read) {
    std::string out;
    const std::string d = delimiter.ToUTF8(), br = lineBreak.ToUTF8();
    for (int64_t r = range.firstRow; r <= range.lastRow; ++r)
        for (int64_t c = range.firstColumn; c <= range.lastColumn; ++c) {
            const bool firstOfRow = c == range.firstColumn;
            if (linePerRow && firstOfRow && r != range.firstRow) out += br;
            // In line mode, a delimiter goes between the columns of a row. In run mode, it goes
            // before every cell but the very first, so a 2 by 2 range reads "a,b,c,d".
            if (linePerRow ? !firstOfRow : !(firstOfRow && r == range.firstRow)) out += d;
            out += read(c, r).ToUTF8();
            fw::YieldToNextThread();
        }
    return fw::Text(std::move(out));
}

RangeTextValues::RangeTextValues(const fw::Text& text, const CellRange& range, const fw::Text& delimiter,
                                 bool linePerRow)
    : range_(range), linePerRow_(linePerRow) {
    if (!linePerRow) {
        values_ = SplitFields(text, delimiter);
        return;
    }
    // Lines beyond the range's height are dropped before any splitting.
    const int64_t wanted = range.lastRow - range.firstRow + 1;
    for (const fw::Text& line : SplitLines(text)) {
        if (static_cast<int64_t>(lines_.size()) >= wanted) break;
        lines_.push_back(SplitFields(line, delimiter));
    }
}

fw::Text RangeTextValues::Value(int64_t column, int64_t row) const {
    const int64_t c = column - range_.firstColumn, r = row - range_.firstRow;
    if (linePerRow_) {
        if (r < 0 || r >= static_cast<int64_t>(lines_.size())) return fw::Text();
        const auto& fields = lines_[static_cast<size_t>(r)];
        return c >= 0 && c < static_cast<int64_t>(fields.size()) ? fields[static_cast<size_t>(c)]
                                                                 : fw::Text();
    }
    // Run mode counts row-major: with width 3, the cell one column and two rows in takes k = 2*3+1
    // = 7.
    const int64_t k = r * range_.Width() + c;
    return k >= 0 && k < static_cast<int64_t>(values_.size()) ? values_[static_cast<size_t>(k)] : fw::Text();
}

} // namespace grid
