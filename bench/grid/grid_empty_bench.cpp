// Rows of no height: a 3-column grid whose rows are all 0 pixels tall but the last, at
// 10,000,000 rows against the same grid at 10,000, taken in turns: one frame (Draw and its
// paint), a click on the one row that shows, the down key from row 1 to row 2 (every column
// is edited in a text field, so the key moves one row), and a selection by the host of a
// cell in the middle. A run of rows of no size is passed as a hidden run is, so each costs
// what the window shows: the target is within 5 times the small grid's cost.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"
#include "framework/core/Keyboard.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Every row 0 pixels tall but the last, every column edited in a text field.
void EmptyAllButLast(HiddenGrid& g) {
    TGrid& t = *g.grid->fGrid;
    for (int64_t r = 1; r < t.fRowCount; ++r)
        t.fRowHeight(r) = 0;
    for (int64_t c = 1; c <= t.fColumnCount; ++c)
        t.fDefaultColumnType(c) = grid::CellType::EditField;
    t.SetDefaults(1, 1);
}

struct Work {
    const char* name;
    std::function<void(HiddenGrid&)> run;
};

} // namespace

void RunEmptyRowsBench(int rounds) {
    HiddenGrid large(3, 10000000, 80), small(3, 10000, 80);
    for (HiddenGrid* g : {&large, &small})
        EmptyAllButLast(*g);
    const Work works[] = {
        {"frame", [](HiddenGrid& g) { g.Frame(); }},
        {"click",
         [](HiddenGrid& g) {
             g.grid->Event_MouseDown(100, 10);
             g.grid->Event_MouseUp(100, 10);
         }},
        {"down",
         [](HiddenGrid& g) {
             g.grid->SetSelectionColumnRow(1, 1);
             g.grid->KeyDown(fw::Text::Chr(fw::Key::Down));
         }},
        {"select",
         [](HiddenGrid& g) {
             // Another column each time: the same cell again would change nothing.
             const int64_t column = g.grid->fGrid->fSelectedColumn % 3 + 1;
             g.grid->SetSelectionColumnRow(column, g.grid->fGrid->fRowCount / 2);
         }},
    };
    for (const Work& w : works) {
        auto timed = [&](HiddenGrid& g) { return pairedruns::Seconds([&] { w.run(g); }); };
        timed(large); // one untimed pass each first
        timed(small);
        pairedruns::Pair pair;
        for (int round = 0; round < rounds; ++round)
            pair.AddInTurn(
                round, [&] { return timed(large); }, [&] { return timed(small); });
        std::printf("empty rows %s, 10,000,000 rows of 0 px but the last: %.1f us (%.1f-%.1f) vs 10,000 rows "
                    "%.1f us (%.1f-%.1f); ratio %.2f (%.2f-%.2f), target <= 5, %zu rounds\n",
                    w.name, pair.subject.Median() * 1e6, pair.subject.Min() * 1e6, pair.subject.Max() * 1e6,
                    pair.reference.Median() * 1e6, pair.reference.Min() * 1e6, pair.reference.Max() * 1e6,
                    pair.ratio.Median(), pair.ratio.Min(), pair.ratio.Max(), pair.ratio.values.size());
    }
}
