#pragma once
// The grid's cell store: the counts, the 17 per-cell property tables with their per-column
// defaults, and the per-column and per-row sizes and flags. Everything here is plain data
// and the operations on it that need no drawing, no controls and no events; the grid
// engine builds its selection, viewport and drawing on top of it.
#include "framework/core/Color.h"
#include "framework/core/Text.h"
#include "grid/engine/CellType.h"
#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/GridArray.h"
#include "grid/engine/GridRangeText.h"
#include "grid/engine/GridTable.h"
#include "grid/engine/PooledText.h"
#include "grid/engine/SizeLine.h"
#include "grid/engine/StoreCosts.h"
#include "grid/engine/VisibleLine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fw {
class Picture;
}

namespace grid {

class PreparedChanges;
using PictureRef = std::shared_ptr<fw::Picture>;

// The view's drawing state that a new column takes as its defaults.
struct NewColumnStyle {
    fw::Color fillColor = fw::Color::RGB(255, 255, 255);
    fw::Color penColor = fw::Color::RGB(0, 0, 0);
    fw::Text textFont = "Monaco";
    int64_t textSize = 12;
};

class GridStore {
  public:
    GridStore();
    virtual ~GridStore() = default;
    GridStore(const GridStore&) = delete;
    GridStore& operator=(const GridStore&) = delete;

    int64_t fRowCount = 0;
    int64_t fColumnCount = 0;
    VisibleLine fColumnVisible, fRowVisible;
    SizeLine fColumnWidth{fColumnVisible}, fRowHeight{fRowVisible};
    GridLine<bool> fColumnGridLine, fRowGridLine;
    GridLine<bool> fColumnWidthSizeable, fRowHeightSizeable, fColumnShowSelection;
    int64_t fStandardColumnWidth = 0, fStandardRowHeight = 0;
    bool fDefaultGridLine = false;

    // Per-cell properties, indexed (column, row). A cell that holds what its column's
    // default gave it costs no memory of its own (GridTable).
    GridTable<fw::Color> fCellBackgroundColor, fCellTextColor;
    GridTable<PooledText> fCellChoices, fCellTextFont; // few distinct texts: kept once each
    GridTable<fw::Text> fCellValue, fCellCustom;
    GridTable<PictureRef> fCellPicture;
    GridTable<bool> fCellTextBold, fCellTextItalic, fCellTextUnderline, fCellTextMultiLine;
    GridTable<bool> fCellEnabled, fCellExternalData;
    GridTable<int64_t> fCellTextSize, fCellTextJustify, fCellType, fCellLimitText;

    // Their per-column defaults, indexed by column.
    GridLine<fw::Color> fDefaultColumnBackgroundColor, fDefaultColumnTextColor;
    GridLine<fw::Text> fDefaultColumnChoices, fDefaultColumnTextFont, fDefaultColumnValue,
        fDefaultColumnCustom;
    GridLine<PictureRef> fDefaultColumnPicture;
    GridLine<bool> fDefaultColumnTextBold, fDefaultColumnTextItalic, fDefaultColumnTextUnderline,
        fDefaultColumnTextMultiLine, fDefaultColumnEnabled, fDefaultColumnExternalData;
    GridLine<int64_t> fDefaultColumnTextSize, fDefaultColumnTextJustify, fDefaultColumnType,
        fDefaultColumnLimitText;

    // Sizes the store to columns by rows. Every column and row past the old counts (also
    // one left behind by a deletion) comes into being as a new one: shown, with its size
    // and flags, a column with a new column's defaults (the style's colours, font and size,
    // an empty default value), and every new cell with its column's defaults. All or
    // nothing: running out of memory part way leaves the counts and every cell as they
    // were. False when both counts were already those (nothing changed). A negative count,
    // or counts whose store would not fit the budget of Costs(), raise the out-of-bounds
    // error first, with the store unchanged.
    bool ResizeStore(int64_t columns, int64_t rows, const NewColumnStyle& style);
    // What this store takes for each cell, row and column when every cell holds its own
    // properties, and so the largest counts it can take.
    StoreCosts Costs() const;
    // Raises the out-of-bounds error for a negative count or for counts beyond Costs().
    void CheckCounts(int64_t columns, int64_t rows) const;
    // Gives every cell from the column or from the row on the 17 defaults of its column.
    void ApplyColumnDefaults(int64_t column, int64_t row);
    // Cell b takes cell a's properties but its value and its external-data mark.
    void CopyCellProperties(int64_t columnA, int64_t rowA, int64_t columnB, int64_t rowB);
    // Exchanges two cells; the value of an external-data cell stays where it is.
    void ExchangeCells(int64_t columnA, int64_t rowA, int64_t columnB, int64_t rowB);
    // Exchanges the cells of rows a and b in columns first..last (of columns a and b in
    // rows first..last), yielding after each pair.
    void ExchangeRowCells(int64_t rowA, int64_t rowB, int64_t firstColumn, int64_t lastColumn);
    void ExchangeColumnCells(int64_t columnA, int64_t columnB, int64_t firstRow, int64_t lastRow);

    int64_t VisibleColumnCount() const;
    int64_t VisibleRowCount() const;

    // First row (column) from max(start, 0) whose stored value in the column (row) is
    // exactly the value; 0 for none or a column (row) outside the grid.
    int64_t RowWithValue(int64_t column, const fw::Text& value, int64_t startRow) const;
    int64_t ColumnWithValue(int64_t row, const fw::Text& value, int64_t startColumn) const;

    // A host's comparison of two values: above 0 when a sorts after b.
    using ValueComparison = std::function<int64_t(const fw::Text& a, const fw::Text& b)>;
    // Sorts the body rows by the stored values of a column (the body columns by those of
    // a row) with the exchange sort: position i against every later position j, the two
    // exchanged through ExchangeRowsForSort whenever a comparison is above 0. With the
    // built-in comparison, no external-data cell among the moving cells and a sort column
    // (row) that moves with them, the same final state is reached in O(n log n)
    // (ExchangeSortOrder) and announced to BodyRowsRearranged; a host comparison always
    // sees every pair.
    void SortBodyRows(int64_t column, const ValueComparison* custom);
    void SortBodyColumns(int64_t row, const ValueComparison* custom);
    // The built-in comparison: the values' characters compared as UTF-8 bytes, whatever
    // their tags (the framework's text order, Text::ToUTF8; stray bytes of a UTF-8 text read
    // as MacRoman, as raw bytes do). One order over every kind of text, which the fast sort
    // keeps too.
    static int CompareValues(const fw::Text& a, const fw::Text& b);
    // Switches the sorts to the exchanges alone (for comparing the two ways).
    bool fExchangeSortOnly = false;

    // True when some cell of rows 1..count (columns 1..count) is marked as external data.
    bool BodyRowsHoldExternalData() const;
    bool BodyColumnsHoldExternalData() const;
    // Rearranges the body rows (columns) so that position k takes the former row
    // (column) order[k - 1], every per-cell property and the visible flag moving along.
    void PermuteBodyRows(const std::vector<int64_t>& order);
    void PermuteBodyColumns(const std::vector<int64_t>& order);

    // The rectangle of cells that every range operation works on: its ends in order (a
    // reversed range names the same rectangle, so no range is ever empty), or the
    // out-of-bounds error, before anything is read or written, when it reaches outside
    // rows 0..fRowCount or columns 0..fColumnCount.
    CellRange RangeInside(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow) const;

    // The stored values of rows top..bottom, columns left..right (row by row, left to
    // right) joined by the delimiter. External-data cells take part with their stored value.
    fw::Text RangeValuesText(int64_t top, int64_t left, int64_t bottom, int64_t right,
                             const fw::Text& delimiter) const;
    // Stores the delimited values into the same rectangle, the k-th value into the k-th
    // cell; false, with nothing stored, when the number of values differs from the number
    // of cells. Both take the rectangle through RangeInside first.
    bool PutRangeValues(int64_t top, int64_t left, int64_t bottom, int64_t right, const fw::Text& delimiter,
                        const fw::Text& values);

  private:
    // Where each row's (column's) cells are stored (row r at fRowMap[r]); the identity
    // until a sort rearranges whole rows (columns). Every cell table reads through them.
    std::vector<int64_t> fRowMap, fColumnMap;
    // The maps' inverses: the row (column) stored at each place (fRowOfSlot[fRowMap[r]] == r).
    std::vector<int64_t> fRowOfSlot, fColumnOfSlot;
    bool fRowMapMoved = false, fColumnMapMoved = false;
    // The fast sort's working memory and the map a sort rewrites, kept from one sort to the
    // next (a sort of a million lines faults in no fresh pages) until ResizeStore changes
    // the counts.
    SortScratch fSortScratch;
    std::vector<int64_t> fSpareMap;
    // Stores the rows and columns in their map order again and makes the maps the identity.
    void MaterializeMaps();
    // Prepares the lines of one axis (columns or rows) for the count: those past the
    // current count take what a new line holds.
    void PrepareNewLines(PreparedChanges& changes, bool columns, int64_t count, const NewColumnStyle& style);

  protected:
    // One exchange of the sorts: the cells of the two rows (columns), header column (row)
    // included, and their visible flags.
    virtual void ExchangeRowsForSort(int64_t rowA, int64_t rowB);
    virtual void ExchangeColumnsForSort(int64_t columnA, int64_t columnB);
    // After a fast sort that moved something: position k holds the former order[k - 1].
    virtual void BodyRowsRearranged(const std::vector<int64_t>& order) {}
    virtual void BodyColumnsRearranged(const std::vector<int64_t>& order) {}
    // Before PutRangeValues writes the rectangle (after its checks have passed; they are
    // made again after it).
    virtual void BeforeRangeWrite(const CellRange& range) {}
};

} // namespace grid
