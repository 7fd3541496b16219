/*
 * Tests that turn a rectangle of cells into text and back. RangeToText joins cell values either as
 * one line per row or as a single run. RangeTextValues splits pasted text into a value per cell,
 * leaving cells beyond the text empty. GridStore's RangeValuesText and PutRangeValues round-trip a
 * range, and a paste succeeds only with exactly one value per cell.
 */
#include "grid/engine/GridRangeText.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

using grid::CellRange;
using grid::RangeTextValues;

namespace {

// Letters by position in a 2 x 2 range, 'a' + (r - 1) * 2 + (c - 1): (1,1) a, (1,2) c, (2,2) d,
// while (2,1) is left empty.
fw::Text Cell(int64_t c, int64_t r) {
    return c == 2 && r == 1 ? fw::Text() : fw::Text(std::string(1, char('a' + (r - 1) * 2 + (c - 1))));
}

} // namespace

TEST(GridRangeText, CopiesOneLinePerRowOrOneRun) {
    const CellRange two{1, 1, 2, 2};
    // The empty cell still keeps its separator, and no break follows the last row.
    EXPECT_EQ(grid::RangeToText(two, ",", true, "\n", Cell), fw::Text("a,\nc,d"));
    EXPECT_EQ(grid::RangeToText(two, ",", false, "\n", Cell), fw::Text("a,,c,d"));
    EXPECT_EQ(grid::RangeToText(CellRange{1, 1, 1, 3}, ",", true, "\n",
                                [](int64_t, int64_t) { return fw::Text(); }),
              fw::Text("\n\n"))
        << "empty cells still give their lines";
    // A range whose first column lies past its last gives no text here.
    EXPECT_TRUE(grid::RangeToText(CellRange{2, 1, 1, 1}, ",", true, "\n", Cell).IsEmpty());
}

TEST(GridRangeText, LinePasteTakesCrLfAsOneBreakAndKeepsUnicode) {
    const CellRange range{1, 1, 2, 3};
    // "\r\n" counts as one break and a lone "\r" as another, so "y" starts row 3; multibyte
    // characters stay whole.
    RangeTextValues v("é,ü\r\nx,ÿ€\ry", range, ",", true);
    EXPECT_EQ(v.Value(1, 1), fw::Text("é"));
    EXPECT_EQ(v.Value(2, 1), fw::Text("ü"));
    EXPECT_EQ(v.Value(1, 2), fw::Text("x"));
    EXPECT_EQ(v.Value(2, 2), fw::Text("ÿ€"));
    EXPECT_EQ(v.Value(1, 3), fw::Text("y"));
    EXPECT_TRUE(v.Value(2, 3).IsEmpty()) << "a short line leaves empty values";
}

TEST(GridRangeText, ShortPastesFillEmptyTextsAndLineBreaksStayInRunValues) {
    RangeTextValues lines("a,b", CellRange{1, 1, 2, 3}, ",", true);
    EXPECT_TRUE(lines.Value(1, 3).IsEmpty());
    // In a run, only the separator splits, so the "\n" stays inside the first value.
    RangeTextValues run("a\nb,c", CellRange{1, 1, 2, 2}, ",", false);
    EXPECT_EQ(run.Value(1, 1), fw::Text("a\nb"));
    EXPECT_EQ(run.Value(2, 1), fw::Text("c"));
    EXPECT_TRUE(run.Value(1, 2).IsEmpty());
}

TEST(GridRangeText, MegabytesOfUnevenOrBinaryTextSplitAtOnce) {
    std::string big;
    for (int k = 0; k < 200000; ++k)
        big += std::string(k % 7, 'x') + (k % 3 ? "\t" : "\r\n");
    big += std::string("\0\xff\xfe", 3);
    RangeTextValues v(fw::Text(big), CellRange{1, 1, 5, 100000}, "\t", true);
    EXPECT_EQ(v.Value(1, 1), fw::Text(""));
    EXPECT_EQ(v.Value(1, 2), fw::Text("x"));
    EXPECT_EQ(v.Value(3, 2), fw::Text("xxx"));
    RangeTextValues run(fw::Text::FromBytes(big), CellRange{1, 1, 5, 100000}, "\t", false);
    // As a run, the first value is "\r\nx" and the second "xx".
    EXPECT_EQ(run.Value(2, 1), fw::Text("xx"));
}

TEST(GridRangeText, RangeClipboardNeedsOneValuePerCell) {
    grid::GridStore s;
    gridtest::SizeNewStore(s, 3, 3);
    s.fCellValue(1, 1) = "a";
    s.fCellValue(2, 1) = "b";
    s.fCellValue(1, 2) = "c";
    s.fCellValue(2, 2) = "d";
    const fw::Text text = s.RangeValuesText(1, 1, 2, 2, "::");
    EXPECT_EQ(text, fw::Text("a::b::c::d"));
    EXPECT_EQ(s.RangeValuesText(0, 0, 0, 0, ","), fw::Text(""));
    // Four cells but two values: refused, and the next check shows nothing was written.
    EXPECT_FALSE(s.PutRangeValues(2, 2, 3, 3, "::", "x::y"));
    EXPECT_EQ(s.fCellValue(2, 2), fw::Text("d"));
    EXPECT_TRUE(s.PutRangeValues(2, 2, 3, 3, "::", text));
    EXPECT_EQ(s.fCellValue(3, 3), fw::Text("d"));
    EXPECT_EQ(s.fCellValue(3, 2), fw::Text("b"));
}

// Every range operation takes a reversed range as the same rectangle in order, so none
// reports success over no cell; a range past the counts is refused before any change.
TEST(GridRangeText, ReversedRangesNameTheSameRectangle) {
    grid::GridStore s;
    gridtest::SizeNewStore(s, 5, 5);
    EXPECT_FALSE(s.PutRangeValues(3, 3, 1, 1, ",", "x")) << "nine cells, one value";
    // Six values fill three columns by two rows in row order, so "f" lands at (3,2).
    EXPECT_TRUE(s.PutRangeValues(2, 3, 1, 1, ",", "a,b,c,d,e,f"));
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("a"));
    EXPECT_EQ(s.fCellValue(3, 2), fw::Text("f"));
    EXPECT_EQ(s.RangeValuesText(2, 3, 1, 1, ","), fw::Text("a,b,c,d,e,f"));
    // The refusal throws before any cell changes, as the last check confirms.
    EXPECT_THROW(s.PutRangeValues(9, 9, 7, 7, ",", "x"), grid::OutOfBoundsException);
    EXPECT_THROW(s.RangeValuesText(1, 6, 1, 1, ","), grid::OutOfBoundsException);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("a"));
}
