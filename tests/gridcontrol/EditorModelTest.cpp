// The grid's editor and selection against its plain model (GridModel) on a small grid that
// the canvas shows whole: random sequences of clicks, typing, popup choices, keys and host
// calls, with a check after every step that every cell and line equals the model, that each
// changed cell raised CellChanged, that the selection is where the model's own rules for
// Tab, Return and the arrows put it, and that the one editor open stands over the model's
// cell. A difference is shrunk to the shortest sequence that still fails and printed as a
// table ready to paste below.
//
// A fresh seed each run, printed (GRID_MODEL_SEED replays one); GRID_MODEL_SEQUENCES sets how
// many sequences run (a few seconds' worth by default).
#include "framework/core/Clipboard.h"
#include "framework/core/Keyboard.h"
#include "grid/engine/GridErrors.h"
#include "tests/gridcontrol/GridHostFixture.h"
#include "tests/gridcontrol/GridModelPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

using namespace gridmodel;

constexpr int64_t kColumns = 4, kRows = 6;
const Setup kSmall{kColumns, kRows};
const int64_t kKeys[] = {fw::Key::Tab, fw::Key::Down, fw::Key::Up, fw::Key::Return, fw::Key::Escape};

// Text limits drawn by the index of their value (none, 5, 255): 5 most often, as it is shorter
// than some values.
const int64_t kLimitPicks[] = {0, 1, 1, 2};
const std::string kLong(255, 'w');

// The index of a text the model's table holds: a text missing from it (the table changed) fails
// the test rather than making the step play another text.
int64_t TextIndex(const std::string& text) {
    const auto at = std::find(kTexts.begin(), kTexts.end(), text);
    if (at == kTexts.end())
        ADD_FAILURE() << "the model's table of texts holds no \"" << text.substr(0, 20) << "\"";
    return at - kTexts.begin();
}

// Steps drawn from everything a user and a host do, edge values weighted up: the first
// and last row and column, one past them, 0, and the same step twice.
std::vector<Step> Generate(std::mt19937_64& rng) {
    auto pick = [&](int64_t n) { return static_cast<int64_t>(rng() % static_cast<uint64_t>(n)); };
    auto edge = [&](int64_t last) {
        const int64_t choices[] = {0, 1, last, last + 1, 1 + pick(last)};
        return choices[pick(5)];
    };
    std::vector<Step> steps;
    while (steps.size() < 40) {
        if (!steps.empty() && pick(12) == 0) {
            steps.push_back(steps.back());
            continue;
        }
        const int64_t kind = pick(128);
        Step s{Act::Click};
        if (kind < 22)
            s = {Act::Click, 1 + pick(kColumns), pick(8) == 0 ? 0 : 1 + pick(kRows)};
        else if (kind < 36)
            s = {Act::Type, pick(static_cast<int64_t>(kTexts.size()))};
        else if (kind < 44)
            s = {Act::Choose, pick(3)};
        else if (kind < 60)
            s = {Act::Key, kKeys[pick(5)]};
        else if (kind < 65)
            s = {Act::Enable, 1 + pick(kColumns), 1 + pick(kRows), pick(2)};
        else if (kind < 69)
            s = {Act::ShowRow, edge(kRows), 0, pick(3) != 0};
        else if (kind < 72)
            s = {Act::ShowColumn, edge(kColumns), 0, pick(3) != 0};
        else if (kind < 75)
            s = {Act::RowCount, pick(kRows + 2)};
        else if (kind < 77)
            s = {Act::ColumnCount, 1 + pick(kColumns)};
        else if (kind < 80)
            s = {Act::DeleteRow, edge(kRows)};
        else if (kind < 81)
            s = {Act::DeleteColumn, edge(kColumns)};
        else if (kind < 84)
            s = {Act::SortRows, 1 + pick(kColumns)};
        else if (kind < 85)
            s = {Act::SortColumns, 1 + pick(kRows)};
        else if (kind < 91)
            s = {Act::SetValue, 1 + pick(kColumns), 1 + pick(kRows),
                 pick(static_cast<int64_t>(kTexts.size()))};
        else if (kind < 95)
            s = {Act::RangePut,  edge(kColumns), edge(kRows),
                 edge(kColumns), edge(kRows),    pick(4) == 0 ? 1 : 0};
        else if (kind < 97)
            s = {Act::SelectByHost, edge(kColumns), edge(kRows)};
        else if (kind < 99)
            s = {Act::SwitchRows, edge(kRows), edge(kRows)};
        else if (kind < 100)
            s = {Act::SelectByPoint, 1 + pick(kColumns), 1 + pick(kRows)};
        else if (kind < 102)
            s = {Act::SwitchColumns, edge(kColumns), edge(kColumns)};
        else if (kind < 104)
            s = {Act::SetType, 1 + pick(kColumns), 1 + pick(kRows), pick(4)};
        else if (kind < 108)
            s = {Act::TabRight, 0, 0, pick(2)};
        else if (kind < 118) // a text limit of none, 5 (most often) or 255
            s = {Act::CellProperty, 1 + pick(kColumns), 1 + pick(kRows), kLimitText, kLimitPicks[pick(4)]};
        else // a value longer than a limit of 5, visited and edited
            s = {Act::SetValue, 1 + pick(kColumns), 1 + pick(kRows),
                 TextIndex(pick(2) == 0 ? "purple" : kLong)};
        steps.push_back(s);
    }
    return steps;
}

} // namespace

TEST(GridEditorModel, RandomSequencesAgreeWithTheModel) {
    const std::string failure = FirstFailure("grid editor model", kSmall, Generate, 300);
    EXPECT_TRUE(failure.empty()) << failure;
}

// The faults seen before the editor had one owner, as plain cases: every step of each
// sequence must agree with the model.
TEST(GridEditorModel, KnownSequencesAgreeWithTheModel) {
    const int64_t tab = fw::Key::Tab, escape = fw::Key::Escape;
    const std::vector<std::vector<Step>> cases = {
        // Text typed into a cell that the host then disables stays out of the cell the
        // host selects next.
        {{Act::Click, 2, 5}, {Act::Type, 4}, {Act::Enable, 2, 5, 0}, {Act::SelectByHost, 2, 3}},
        {{Act::Click, 2, 5}, {Act::Type, 4}, {Act::Enable, 2, 5, 0}, {Act::Click, 2, 3}, {Act::Key, tab}},
        // A popup visited without a choice keeps a value outside its choices ("purple"),
        // and one in other letters ("RED").
        {{Act::SetValue, 3, 2, 4}, {Act::Click, 3, 2}, {Act::Click, 1, 1}},
        {{Act::SetValue, 3, 2, 2}, {Act::Click, 3, 2}, {Act::Key, tab}},
        {{Act::SetValue, 4, 2, 6}, {Act::Click, 4, 2}, {Act::Key, fw::Key::Return}},
        // Escape cancels; a click after it stores nothing.
        {{Act::Click, 2, 2}, {Act::Type, 7}, {Act::Key, escape}, {Act::Click, 1, 1}},
        {{Act::Click, 3, 2}, {Act::Choose, 2}, {Act::Key, escape}, {Act::Key, escape}, {Act::Click, 1, 1}},
        // Reversed ranges name the same rectangle; ranges past the grid are refused.
        {{Act::RangePut, 3, 3, 1, 1}, {Act::RangePut, 3, 3, 1, 1, 1}, {Act::RangePut, 5, 7, 1, 1}},
        {{Act::Click, 2, 2}, {Act::Type, 3}, {Act::RangePut, 2, 2, 1, 1}},
        // Found by the model: the host setting an edited cell's enabled flag to what it
        // already is leaves the editor open.
        {{Act::Click, 3, 4}, {Act::Enable, 3, 4, 1}, {Act::Choose, 0}, {Act::Click, 1, 1}},
        // A value longer than its cell's text limit (5), or than the limit of the editor
        // open before, is shown and kept whole by a visit; typing over it is bounded.
        {{Act::SetValue, 2, 2, TextIndex("purple")},
         {Act::CellProperty, 2, 2, kLimitText, 1},
         {Act::Click, 2, 2},
         {Act::Click, 1, 1},
         {Act::Click, 2, 2},
         {Act::Key, tab}},
        {{Act::CellProperty, 2, 2, kLimitText, 1},
         {Act::SetValue, 2, 3, TextIndex(kLong)},
         {Act::Click, 2, 2},
         {Act::Key, tab},
         {Act::Key, tab},
         {Act::Click, 2, 3},
         {Act::Type, TextIndex(kLong)},
         {Act::Key, escape},
         {Act::Click, 2, 2},
         {Act::Type, TextIndex(kLong)},
         {Act::Click, 1, 1}},
    };
    const std::string failures = KnownFailures(kSmall, cases);
    EXPECT_TRUE(failures.empty()) << failures;
}

// A host whose handlers select another cell while a host call commits the edit: the call
// then moves, hides or removes cells, and no editor may be left over a cell whose value it
// does not show (the user's text would go into that cell), or over a hidden one.
TEST_F(GridHostTest, HandlersSelectingDuringAHostCallLeaveNoEditorOverAnotherCell) {
    struct Case {
        const char* name;
        bool external;   // the edited cell goes through WriteCellValue, whose handler selects
        int64_t selects; // the row of column 2 that the handler selects
        std::function<void(ZuGrid&)> call;
    };
    const Case cases[] = {
        {"hide the row selected", false, 7, [](ZuGrid& z) { z.SetRowVisible(7, false); }},
        {"sort rows", false, 7, [](ZuGrid& z) { z.SortRowsByColumn(2); }},
        {"sort columns", false, 7, [](ZuGrid& z) { z.SortColumnsByRow(1); }},
        {"switch the row selected", false, 7, [](ZuGrid& z) { z.SwitchRows(7, 8); }},
        {"delete the last row", false, 9, [](ZuGrid& z) { z.RowDelete(9); }},
        {"fewer rows", false, 8, [](ZuGrid& z) { z.SetRowCount(6); }},
        {"write handler, sort", true, 7, [](ZuGrid& z) { z.SortRowsByColumn(2); }},
        {"write handler, host commit", true, 7, [](ZuGrid& z) { z.SaveSelection(); }},
    };
    for (const Case& k : cases) {
        ZuGrid& z = FreshNineEditRows([](int64_t r) { return "edit " + std::to_string(10 - r); });
        z.SetCellExternalData(2, 5, k.external);
        z.SetSelectionColumnRow(2, 5);
        host->EditField().SetText("typed");
        bool once = true;
        auto select = [&](ZuGrid& g) {
            if (std::exchange(once, false)) g.SetSelectionColumnRow(2, k.selects);
        };
        if (k.external)
            z.WriteCellValue = [&](ZuGrid& g, int64_t, int64_t, const fw::Text&) { select(g); };
        else
            z.CellChanged = [&](ZuGrid& g, int64_t, int64_t) { select(g); };
        k.call(z);
        EXPECT_FALSE(once) << k.name << ": the handler was not called";
        const OpenEditor& e = Grid().Editor();
        EXPECT_EQ(e.IsOpen(), host->EditField().Visible()) << k.name;
        if (!e.IsOpen()) continue;
        ASSERT_LE(e.row, z.RowCount()) << k.name;
        EXPECT_TRUE(z.RowVisible(e.row)) << k.name;
        EXPECT_EQ(host->EditField().GetText().Bytes(), Grid().fCellValue(e.column, e.row).Bytes()) << k.name;
    }
}

// A host call over the edited cell stores the edit first; a handler of that commit that
// removes rows leaves the call refused whole (or, for a delete of rows now gone, doing
// nothing), not carried out up to the rows it removed.
TEST_F(GridHostTest, AHandlerThatRemovesRowsDuringAHostCallLeavesTheRestAsItWas) {
    struct Case {
        const char* name;
        bool fails;
        int64_t rows; // the count after the call
        std::function<void(TGrid&)> call;
    };
    const Case cases[] = {
        {"range put", true, 3, [](TGrid& g) { g.RangePutWithDelimiter(",", "a,b,c,d,e"); }},
        {"range paste", true, 3,
         [](TGrid& g) {
             fw::Clipboard().SetText("a\nb\nc\nd\ne");
             g.CellPasteRange(2, 1, 2, 5, "\t", true);
         }},
        {"switch columns over rows 1 to 9", true, 3,
         [](TGrid& g) { g.SwitchColumnsRange(1, 2, 1, 9, false); }},
        {"switch rows 1 and 9", true, 3, [](TGrid& g) { g.SwitchRows(1, 9, false); }},
        {"delete row 9", false, 3, [](TGrid& g) { g.RowDelete(9); }},
        {"delete rows 4 to 8", false, 3, [](TGrid& g) { g.RowDeleteRange(4, 5); }},
        // The rows past the 3 left take their column's defaults (edit fields in column 2).
        {"more rows", false, 20, [](TGrid& g) { g.SetSize(g.fColumnCount, 20); }},
    };
    for (const Case& k : cases) {
        ZuGrid& z = FreshNineEditRows([](int64_t r) { return "edit " + std::to_string(r); });
        z.SetSelectionColumnRow(2, 5);
        host->EditField().SetText("typed");
        z.CellChanged = [](ZuGrid& g, int64_t, int64_t) { g.SetRowCount(3); };
        TGrid& g = Grid();
        g.fMultiCellLeft = g.fMultiCellRight = 2;
        g.fMultiCellTop = 1;
        g.fMultiCellBottom = 5;
        if (k.fails)
            EXPECT_THROW(k.call(g), grid::OutOfBoundsException) << k.name;
        else
            EXPECT_NO_THROW(k.call(g)) << k.name;
        ASSERT_EQ(z.RowCount(), k.rows) << k.name;
        for (int64_t r = 1; r <= 3; ++r)
            EXPECT_EQ(z.CellValue(2, r).Bytes(), "edit " + std::to_string(r)) << k.name;
        for (int64_t r = 4; r <= z.RowCount(); ++r)
            EXPECT_EQ(z.CellType(2, r), 1) << k.name << ", row " << r;
    }
}
