// The grid as a host drives it, against its plain model (GridModel), on a grid larger than
// its canvas: random sequences of counts, deletions (of none, and of the last line with the
// selection on it) and regrowth, hiding and showing, lines of no size beside hidden ones,
// column defaults and cell properties, sorts and exchanges, rows and columns as large as
// the canvas and larger, selections by program and by point off the view, scrolling,
// clicks, keys and the editor, with a check after every step of every cell's 17
// properties, every column's defaults, width and flags, every row's, the visible counts,
// both scroll bars, the selection and the editor (its rectangle against the canvas). A
// difference is shrunk to the shortest sequence that still fails and printed as a table
// ready to paste below.
//
// A fresh seed each run, printed (GRID_MODEL_SEED replays one); GRID_MODEL_SEQUENCES sets how
// many sequences run (a few seconds' worth by default).
#include "framework/core/Keyboard.h"
#include "tests/gridcontrol/GridModelPlayer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace gridmodel;

// The canvas (600 by 300) shows about 7 columns of 80 pixels and 15 rows of 20.
constexpr int64_t kMostColumns = 12, kMostRows = 24;
const Setup kLarge{10, 20};
const int64_t kKeys[] = {fw::Key::Tab, fw::Key::Down, fw::Key::Up, fw::Key::Return, fw::Key::Escape};

std::vector<Step> Generate(std::mt19937_64& rng) {
    auto pick = [&](int64_t n) { return static_cast<int64_t>(rng() % static_cast<uint64_t>(n)); };
    // 0, the first, the most a count reaches and one past it, or (most often) any between.
    auto edge = [&](int64_t last) {
        const int64_t choices[] = {0, 1, last, last + 1, 1 + pick(last), 1 + pick(last), 1 + pick(last - 2)};
        return choices[pick(7)];
    };
    auto column = [&] { return edge(kMostColumns); };
    auto row = [&] { return edge(kMostRows); };
    // Counts grow back more often than they shrink, so that lines left past the counts by
    // deletions come into being again.
    auto count = [&](int64_t most) { return pick(3) ? most - 4 + pick(5) : pick(most + 1); };
    // A line size's index: half the time one of the usual sizes or none, half the time the
    // canvas's own size, one more, or larger.
    auto size = [&] { return pick(2) ? pick(4) : 4 + pick(4); };
    std::vector<Step> steps;
    while (steps.size() < 40) {
        if (!steps.empty() && pick(12) == 0) {
            steps.push_back(steps.back());
            continue;
        }
        const int64_t kind = pick(112);
        Step s{Act::Click};
        if (kind < 7)
            s = {Act::ColumnCount, count(kMostColumns)};
        else if (kind < 13)
            s = {Act::RowCount, count(kMostRows)};
        else if (kind < 20)
            s = {Act::DeleteColumn, column()};
        else if (kind < 25)
            s = {Act::DeleteRow, row()};
        else if (kind < 28)
            s = {Act::DeleteColumns, column(), pick(4)};
        else if (kind < 30)
            s = {Act::DeleteRows, row(), pick(4)};
        else if (kind < 36)
            s = {Act::ShowColumn, column(), 0, pick(3) == 0};
        else if (kind < 41)
            s = {Act::ShowRow, row(), 0, pick(3) == 0};
        else if (kind < 47)
            s = {Act::ColumnDefault, column(), 0, pick(kPropertyCount), pick(12)};
        else if (kind < 50)
            s = {Act::ApplyDefaults, column(), row()};
        else if (kind < 55)
            s = {Act::CellProperty, column(), row(), pick(kPropertyCount), pick(12)};
        else if (kind < 58)
            s = {Act::SortRows, column()};
        else if (kind < 60)
            s = {Act::SortColumns, row()};
        else if (kind < 62)
            s = {Act::SwitchRows, row(), row()};
        else if (kind < 64)
            s = {Act::SwitchColumns, column(), column()};
        else if (kind < 73)
            s = {Act::SelectByHost, column(), row()};
        else if (kind < 75)
            s = {Act::SelectByPoint, column(), row()};
        else if (kind < 80)
            s = {Act::Click, column(), row()};
        else if (kind < 85)
            s = {Act::Key, kKeys[pick(5)]};
        else if (kind < 88)
            s = {Act::Type, pick(static_cast<int64_t>(kTexts.size()))};
        else if (kind < 90)
            s = {Act::Choose, pick(3)};
        else if (kind < 93)
            s = pick(2) ? Step{pick(2) ? Act::ScrollRows : Act::ScrollColumns, edge(kMostRows)}
                        : Step{Act::ScrollBy, pick(2), pick(2) ? -1 : 1 - pick(3)};
        else if (kind < 103) {
            s = {pick(2) ? Act::ColumnWidth : Act::RowHeight, pick(2) ? column() : row(), 0, 0, size()};
            // Half the time a cell of the line just sized is selected next, by program or by
            // a press, and then half the time its bar moves back a line. A quarter of those
            // times the line before is first made as large as the view, so that the bar moved
            // back puts the line's first edge on the view's far edge.
            if (pick(2)) {
                steps.push_back(s);
                const bool rows = s.act == Act::RowHeight;
                if (pick(4) == 0) steps.push_back({s.act, s.a - 1, 0, 0, 4});
                s = {pick(3) ? Act::SelectByHost : Act::Click, rows ? column() : s.a, rows ? s.a : row()};
                if (pick(2)) {
                    steps.push_back(s);
                    s = {Act::ScrollBy, rows, -1};
                }
            }
        } else if (kind < 104)
            s = {Act::TabRight, 0, 0, pick(2)};
        else if (kind < 108) {
            // A cell of the last row (column) selected, then the last line, or none from
            // it, deleted.
            const bool rows = pick(2);
            steps.push_back(
                {Act::SelectByHost, pick(2) ? 1 : column(), pick(2) ? 1 : row(), 0, 0, rows ? 2 : 1});
            s = {rows ? Act::DeleteRows : Act::DeleteColumns, 1, pick(2), 0, 0, 1};
        } else {
            // Lines of no size beside a hidden one, then a cell among or after them selected.
            const bool rows = pick(2);
            const int64_t at = rows ? row() : column();
            const Act size = rows ? Act::RowHeight : Act::ColumnWidth;
            steps.push_back({size, at, 0, 0, 3});
            steps.push_back({rows ? Act::ShowRow : Act::ShowColumn, at + 1, 0, 0});
            steps.push_back({size, at + 2, 0, 0, 3});
            s = {Act::SelectByHost, rows ? column() : at + pick(4), rows ? at + pick(4) : row()};
        }
        steps.push_back(s);
    }
    return steps;
}

} // namespace

TEST(GridHostModel, RandomSequencesAgreeWithTheModel) {
    const std::string failure = FirstFailure("grid host model", kLarge, Generate, 400);
    EXPECT_TRUE(failure.empty()) << failure;
}

// The faults the model found, as plain cases on the same grid: every step of each sequence
// must agree with the model.
TEST(GridHostModel, KnownSequencesAgreeWithTheModel) {
    const std::vector<std::vector<Step>> cases = {
        // A hidden column deleted and grown back came back hidden.
        {{Act::ColumnCount, 5}, {Act::ShowColumn, 5, 0, 0}, {Act::DeleteColumn, 5}, {Act::ColumnCount, 5}},
        {{Act::ShowColumn, 5, 0, 0}, {Act::DeleteColumn, 1}, {Act::DeleteColumn, 1}, {Act::ColumnCount, 12}},
        // A column grown back took the deleted column's default value into its cells.
        {{Act::ColumnDefault, 10, 0, kValue, 4}, {Act::DeleteColumn, 10}, {Act::ColumnCount, 10}},
        // A selection by program off the view on both axes was dropped by the row bar's move
        // while the column still lay off to the right.
        {{Act::SelectByHost, 10, 18}},
        {{Act::ColumnCount, 12}, {Act::RowCount, 24}, {Act::SelectByHost, 12, 24}, {Act::Key, fw::Key::Tab}},
        // A cell scrolled off above kept its selection and an editor of no size at the edge.
        {{Act::Click, 2, 1}, {Act::ScrollRows, 5}, {Act::Type, 3}, {Act::Key, fw::Key::Return}},
        // A cell of a line of no size brought first into view was taken for one scrolled off
        // before the view and dropped.
        {{Act::ColumnWidth, 1, 0, 0, 3}, {Act::SelectByHost, 1, 18}},
        {{Act::RowHeight, 1, 0, 0, 3}, {Act::SelectByHost, 9, 1}},
        {{Act::ColumnWidth, 2, 0, 0, 3}, {Act::SelectByHost, 10, 18}, {Act::SelectByHost, 2, 3}},
        // A cell larger than the view was never in view: selected, it was brought first and
        // dropped (row 3 of 400 and 5,000 pixels, column 2 of 2,000).
        {{Act::RowHeight, 3, 0, 0, 6}, {Act::SelectByHost, 1, 3}},
        {{Act::RowHeight, 3, 0, 0, 7}, {Act::SelectByHost, 1, 3}},
        {{Act::ColumnWidth, 2, 0, 0, 6}, {Act::SelectByHost, 2, 1}},
        // Its first edge on the far edge of the view is not shown (the line before as large
        // as the view, or 15 rows of 20 pixels before it); 20 pixels before, it is.
        {{Act::RowHeight, 1, 0, 0, 4},
         {Act::RowHeight, 2, 0, 0, 7},
         {Act::SelectByHost, 1, 2},
         {Act::ScrollBy, 1, -1}},
        {{Act::ColumnWidth, 1, 0, 0, 4},
         {Act::ColumnWidth, 2, 0, 0, 7},
         {Act::SelectByHost, 2, 1},
         {Act::ScrollBy, 0, -1}},
        {{Act::RowHeight, 16, 0, 0, 7}, {Act::SelectByHost, 1, 16}, {Act::ScrollBy, 1, -15}},
        {{Act::RowHeight, 16, 0, 0, 7}, {Act::SelectByHost, 1, 16}, {Act::ScrollBy, 1, -14}},
        // Scrolled back until 5 pixels of it show (13 rows of 20 and one of 35 before it):
        // its edit field, popup and combo box start at that sliver.
        {{Act::RowHeight, 1, 0, 0, 1},
         {Act::RowHeight, 15, 0, 0, 7},
         {Act::SelectByHost, 2, 15},
         {Act::ScrollRows, 0}},
        {{Act::RowHeight, 1, 0, 0, 1},
         {Act::RowHeight, 15, 0, 0, 7},
         {Act::SelectByHost, 3, 15},
         {Act::ScrollRows, 0}},
        {{Act::RowHeight, 1, 0, 0, 1},
         {Act::RowHeight, 15, 0, 0, 7},
         {Act::SelectByHost, 4, 15},
         {Act::ScrollRows, 0}},
        // Deleting the last row (column) kept the selected column (row): half a selection.
        {{Act::SelectByHost, 4, 13}, {Act::DeleteRow, 20}},
        {{Act::SelectByHost, 4, 13}, {Act::ColumnCount, 4}, {Act::DeleteColumn, 4}},
        // A row of no height at the canvas's bottom edge opened its editor below the canvas
        // when Tab (or the down key) came to it; the user scrolling back a line put it there.
        {{Act::RowHeight, 15, 0, 0, 3},
         {Act::SelectByHost, 4, 14},
         {Act::Key, fw::Key::Escape},
         {Act::Key, fw::Key::Tab}},
        {{Act::RowHeight, 15, 0, 0, 3}, {Act::SelectByHost, 2, 14}, {Act::Key, fw::Key::Down}},
        {{Act::RowHeight, 7, 0, 0, 3},
         {Act::RowHeight, 6, 0, 0, 4},
         {Act::SelectByHost, 3, 7},
         {Act::ScrollBy, 1, -1}},
    };
    const std::string failures = KnownFailures(kLarge, cases);
    EXPECT_TRUE(failures.empty()) << failures;
}
