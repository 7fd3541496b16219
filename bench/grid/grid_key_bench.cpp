// Tab on a 5 by 1,000,000 grid of text cells (no editable cell, so the search runs a whole
// cycle and keeps the selected cell), with every row hidden but row 1, against the same
// key on the grid with every row shown, taken in turns. The key goes through the control
// as a host's forwarded key press does: commit, search, layout of the selection, redraws.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"
#include "framework/core/Keyboard.h"

#include <cstdio>

void RunKeyBench(int rounds) {
    constexpr int64_t kRows = 1000000;
    HiddenGrid filtered(5, kRows, 80), shown(5, kRows, 80);
    TGrid& f = *filtered.grid->fGrid;
    for (int64_t r = 2; r <= kRows; ++r)
        f.fRowVisible(r) = false;
    auto tab = [](HiddenGrid& g) {
        g.grid->SetSelectionColumnRow(1, 1);
        return pairedruns::Seconds([&] { g.grid->KeyDown(fw::Text::Chr(fw::Key::Tab)); });
    };
    tab(filtered); // one untimed key each first
    tab(shown);
    pairedruns::Pair pair;
    for (int round = 0; round < rounds; ++round)
        pair.AddInTurn(
            round, [&] { return tab(filtered); }, [&] { return tab(shown); });
    pairedruns::Print("key    Tab, 1,000,000 rows all hidden but one", "all shown", pair, 1.0);
    std::printf("key    filtered Tab median %.1f us (%.1f-%.1f), target <= 50 ms\n",
                pair.subject.Median() * 1e6, pair.subject.Min() * 1e6, pair.subject.Max() * 1e6);
}
