#pragma once
// A cell store sized the way the grid engine sizes a new grid: counts of -1 first, so
// that every column and row from 0 is new, then the column defaults on every cell.
#include "grid/engine/GridStore.h"

#include <sstream>
#include <string>

namespace gridtest {

inline void SizeNewStore(grid::GridStore& s, int64_t columns, int64_t rows) {
    s.fStandardColumnWidth = 80;
    s.fStandardRowHeight = 20;
    s.fDefaultGridLine = true;
    s.fColumnCount = -1;
    s.fRowCount = -1;
    s.ResizeStore(columns, rows, grid::NewColumnStyle{});
    s.ApplyColumnDefaults(0, 0);
}

// Everything a cell holds, as one text, for comparing whole stores.
inline std::string CellImage(const grid::GridStore& s, int64_t c, int64_t r) {
    std::ostringstream o;
    auto color = [&](fw::Color k) { o << int(k.red) << '.' << int(k.green) << '.' << int(k.blue) << '|'; };
    o << s.fCellValue(c, r).Bytes() << '|' << s.fCellType(c, r) << '|';
    color(s.fCellBackgroundColor(c, r));
    color(s.fCellTextColor(c, r));
    o << s.fCellTextFont(c, r).Bytes() << '|' << s.fCellTextSize(c, r) << '|' << s.fCellTextBold(c, r)
      << s.fCellTextItalic(c, r) << s.fCellTextUnderline(c, r) << s.fCellTextMultiLine(c, r) << '|'
      << s.fCellTextJustify(c, r) << '|' << s.fCellChoices(c, r).Bytes() << '|' << s.fCellPicture(c, r).get()
      << '|' << s.fCellEnabled(c, r) << s.fCellExternalData(c, r) << '|' << s.fCellLimitText(c, r) << '|'
      << s.fCellCustom(c, r).Bytes();
    return o.str();
}

inline std::string StoreImage(const grid::GridStore& s) {
    std::string image;
    for (int64_t r = 0; r <= s.fRowCount; ++r) {
        image += "row " + std::to_string(r) + (s.fRowVisible(r) ? " shown" : " hidden") + "\n";
        for (int64_t c = 0; c <= s.fColumnCount; ++c)
            image += CellImage(s, c, r) + "\n";
    }
    for (int64_t c = 0; c <= s.fColumnCount; ++c)
        image += s.fColumnVisible(c) ? "C" : "c";
    return image;
}

} // namespace gridtest
