/*
 * Helpers for GridStore tests. SizeNewStore brings a store to given counts the way a new grid is
 * built. The image functions turn a cell, a column, a row or a whole store into one string, so two
 * stores compare with a single string equality. Counts are last indexes: the loops run from 0 to
 * the count inclusive, so a count of 3 covers four lines.
 */
#pragma once
// A cell store sized the way the grid engine sizes a new grid: counts of -1 first, so
// that every column and row from 0 is new, then the column defaults on every cell.
#include "grid/engine/GridStore.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

namespace gridtest {

inline void SizeNewStore(grid::GridStore& s, int64_t columns, int64_t rows) {
    // The standard width and height are set before the resize, so the new lines take 80 and 20;
    // the store tests check column 0 at 80 and row 5 at 20.
    s.fStandardColumnWidth = 80;
    s.fStandardRowHeight = 20;
    s.fDefaultGridLine = true;
    s.fColumnCount = -1;
    s.fRowCount = -1;
    s.ResizeStore(columns, rows, grid::NewColumnStyle{});
    // A start of (0, 0) reaches every cell, since ApplyColumnDefaults covers cells from the given
    // column or the given row on. The cells therefore start from their column's defaults.
    s.ApplyColumnDefaults(0, 0);
}

// Everything a cell holds, as one text, for comparing whole stores.
inline std::string CellImage(const grid::GridStore& s, int64_t c, int64_t r) {
    std::string o;
    // Texts are appended as they are and numbers through std::to_string. Each field ends with '|',
    // so neighbouring fields stay apart.
    auto add = [&](const auto& v) {
        if constexpr (std::is_convertible_v<decltype(v), const std::string&>)
            o += v;
        else
            o += std::to_string(v);
        o += '|';
    };
    // The three components are packed into one number; for example RGB(9, 9, 9) gives 9*65536 +
    // 9*256 + 9 = 592137.
    auto color = [&](fw::Color k) { add(int(k.red) * 65536 + int(k.green) * 256 + int(k.blue)); };
    add(s.fCellValue(c, r).Bytes());
    add(s.fCellType(c, r));
    color(s.fCellBackgroundColor(c, r));
    color(s.fCellTextColor(c, r));
    add(s.fCellTextFont(c, r).Bytes());
    add(s.fCellTextSize(c, r));
    add(int(s.fCellTextBold(c, r)) + 2 * s.fCellTextItalic(c, r) + 4 * s.fCellTextUnderline(c, r) +
        8 * s.fCellTextMultiLine(c, r) + 16 * s.fCellEnabled(c, r) + 32 * s.fCellExternalData(c, r));
    add(s.fCellTextJustify(c, r));
    add(s.fCellChoices(c, r).Bytes());
    // The picture is compared by the address it holds, so two images match only when both cells
    // point to the same picture object, or both hold none.
    add(reinterpret_cast<uintptr_t>(s.fCellPicture(c, r).get()));
    add(s.fCellLimitText(c, r));
    add(s.fCellCustom(c, r).Bytes());
    return o;
}

// Everything a column holds besides its cells (its 17 defaults, width and flags), and a
// row's height and flags.
inline std::string ColumnImage(const grid::GridStore& s, int64_t c) {
    std::ostringstream o;
    // Colors are written as dotted components, unlike CellImage's packed number.
    auto color = [&](fw::Color k) { o << int(k.red) << '.' << int(k.green) << '.' << int(k.blue) << '|'; };
    color(s.fDefaultColumnBackgroundColor(c));
    color(s.fDefaultColumnTextColor(c));
    o << s.fDefaultColumnChoices(c).Bytes() << '|' << s.fDefaultColumnPicture(c).get() << '|'
      << s.fDefaultColumnTextFont(c).Bytes() << '|' << s.fDefaultColumnValue(c).Bytes() << '|'
      << s.fDefaultColumnCustom(c).Bytes() << '|' << s.fDefaultColumnTextBold(c)
      << s.fDefaultColumnTextItalic(c) << s.fDefaultColumnTextUnderline(c) << s.fDefaultColumnTextMultiLine(c)
      << s.fDefaultColumnEnabled(c) << s.fDefaultColumnExternalData(c) << '|' << s.fDefaultColumnTextSize(c)
      << '|' << s.fDefaultColumnTextJustify(c) << '|' << s.fDefaultColumnType(c) << '|'
      << s.fDefaultColumnLimitText(c) << '|' << s.fColumnWidth(c) << '|' << s.fColumnWidthSizeable(c)
      << s.fColumnGridLine(c) << s.fColumnVisible(c) << s.fColumnShowSelection(c);
    return o.str();
}
inline std::string RowImage(const grid::GridStore& s, int64_t r) {
    std::ostringstream o;
    o << s.fRowHeight(r) << '|' << s.fRowHeightSizeable(r) << s.fRowGridLine(r) << s.fRowVisible(r);
    return o.str();
}

// The counts, every line and every cell inside them.
inline std::string WholeImage(const grid::GridStore& s) {
    // The counts head the image, so a store of other counts never matches, even where the shared
    // cells agree.
    std::string image = std::to_string(s.fColumnCount) + " x " + std::to_string(s.fRowCount) + "\n";
    for (int64_t c = 0; c <= s.fColumnCount; ++c)
        image += "column " + std::to_string(c) + " " + ColumnImage(s, c) + "\n";
    for (int64_t r = 0; r <= s.fRowCount; ++r)
        image += "row " + std::to_string(r) + " " + RowImage(s, r) + "\n";
    for (int64_t c = 0; c <= s.fColumnCount; ++c)
        for (int64_t r = 0; r <= s.fRowCount; ++r)
            image += CellImage(s, c, r) + "\n";
    return image;
}

// This image covers only values and visibility: each row marked shown or hidden, then its cells,
// then one letter per column ('C' shown, 'c' hidden).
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
