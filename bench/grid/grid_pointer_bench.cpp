// The pointer over a grid of 10,000,000 rows (and one of 1,000,000 columns), against the same
// pointer over a grid of 10,000 rows (10,000 columns), taken in turns: a move over the header
// column (the row borders the cursor looks for), and a press and release near the top left
// (the cell it selects), each through the control as the canvas's events reach it; also
// with every row hidden but two. A move or click costs what the window shows, not what the
// grid holds: the target is within 5 times the small grid's cost, or under 1 ms.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kMoves = 200, kClicks = 20;

// Moves down the header column, then presses at a few places near the top left: the time
// of one move and of one click.
struct PointerTimes {
    double move = 0, click = 0;
};

PointerTimes Pointer(HiddenGrid& g, bool columns) {
    ZuGrid& z = *g.grid;
    PointerTimes t;
    t.move = pairedruns::Seconds([&] {
                 for (int k = 0; k < kMoves; ++k)
                     columns ? z.Event_MouseMove(5 + k * 3, 10) : z.Event_MouseMove(10, 5 + k * 3);
             }) /
             kMoves;
    t.click = pairedruns::Seconds([&] {
                  for (int k = 0; k < kClicks; ++k) {
                      const int x = 100 + 40 * (k % 4), y = 30 + 20 * (k % 3);
                      z.Event_MouseDown(x, y);
                      z.Event_MouseUp(x, y);
                  }
              }) /
              kClicks;
    return t;
}

void Report(const std::string& name, const std::string& referenceName, const pairedruns::Pair& pair) {
    std::printf("%s: %.1f us (%.1f-%.1f) vs %s %.1f us (%.1f-%.1f); ratio %.2f (%.2f-%.2f), target <= 5 or "
                "under 1 ms, %zu rounds\n",
                name.c_str(), pair.subject.Median() * 1e6, pair.subject.Min() * 1e6, pair.subject.Max() * 1e6,
                referenceName.c_str(), pair.reference.Median() * 1e6, pair.reference.Min() * 1e6,
                pair.reference.Max() * 1e6, pair.ratio.Median(), pair.ratio.Min(), pair.ratio.Max(),
                pair.ratio.values.size());
}

// The large grid against the small one, in turns.
void Compare(const std::string& what, HiddenGrid& large, HiddenGrid& small, bool columns, int rounds,
             const std::string& referenceName) {
    Pointer(large, columns); // one untimed pass each first
    Pointer(small, columns);
    pairedruns::Pair moves, clicks;
    for (int round = 0; round < rounds; ++round) {
        PointerTimes a, b;
        pairedruns::InTurn(
            round,
            [&] {
                a = Pointer(large, columns);
                return 0.0;
            },
            [&] {
                b = Pointer(small, columns);
                return 0.0;
            });
        moves.Add(a.move, b.move);
        clicks.Add(a.click, b.click);
    }
    Report("pointer move  " + what, referenceName, moves);
    Report("pointer click " + what, referenceName, clicks);
}

} // namespace

void RunPointerBench(int rounds) {
    {
        HiddenGrid large(3, 10000000, 80), small(3, 10000, 80);
        for (HiddenGrid* g : {&large, &small})
            g->grid->fGrid->fFixedHeaderColumn = g->grid->fGrid->fFixedHeaderRow = true;
        Compare("10,000,000 rows", large, small, false, rounds, "10,000 rows");
        // Every row hidden but two (the first two).
        TGrid& t = *large.grid->fGrid;
        for (int64_t r = 3; r <= t.fRowCount; ++r)
            t.fRowVisible(r) = false;
        Compare("10,000,000 rows, all hidden but two", large, small, false, rounds, "10,000 rows shown");
    }
    HiddenGrid wide(1000000, 3, 80), narrow(10000, 3, 80);
    for (HiddenGrid* g : {&wide, &narrow})
        g->grid->fGrid->fFixedHeaderColumn = g->grid->fGrid->fFixedHeaderRow = true;
    Compare("1,000,000 columns", wide, narrow, true, rounds, "10,000 columns");
}
