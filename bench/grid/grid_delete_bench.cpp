// Deletes on a 3-column grid of 10,000,000 rows (and of 10,000), two columns of random
// values: RowDelete(1), which moves every later row up by one, against SortRowsByColumn of
// the same grid (by either value column in turn, so that each sort moves the rows again),
// taken in turns; and RowDeleteRange(1, 0), a delete of nothing, beside RowDelete(1). The
// targets: a delete costs no more than a sort (ratio <= 1), and a delete of nothing under
// a millisecond at either size.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"

#include <cstdio>
#include <random>
#include <string>

namespace {

void Fill(HiddenGrid& g) {
    TGrid& t = *g.grid->fGrid;
    std::mt19937_64 random(7);
    for (int64_t r = 1; r <= t.fRowCount; ++r)
        for (int64_t c = 1; c <= 2; ++c)
            t.fCellValue(c, r) = std::to_string(random() % 1000000000);
}

void Compare(HiddenGrid& g, const std::string& size, int rounds) {
    ZuGrid& z = *g.grid;
    int64_t key = 1;
    auto sort = [&] { return pairedruns::Seconds([&] { z.SortRowsByColumn(key = 3 - key); }); };
    auto erase = [&] { return pairedruns::Seconds([&] { z.RowDelete(1); }); };
    auto none = [&] { return pairedruns::Seconds([&] { z.RowDeleteRange(1, 0); }); };
    sort(); // one untimed pass each first
    erase();
    pairedruns::Pair deletes, nothing;
    for (int round = 0; round < rounds; ++round) {
        deletes.AddInTurn(round, erase, sort);
        nothing.AddInTurn(round, none, erase);
    }
    pairedruns::Print("delete RowDelete(1), " + size, "a sort of it", deletes, 1.0);
    pairedruns::Print("delete RowDeleteRange(1, 0), " + size + " (target: under 1 ms)", "RowDelete(1)", nothing, 1.0);
}

} // namespace

void RunDeleteBench(int rounds) {
    {
        HiddenGrid small(3, 10000, 80);
        Fill(small);
        Compare(small, "10,000 rows", rounds);
    }
    HiddenGrid large(3, 10000000, 80);
    Fill(large);
    Compare(large, "10,000,000 rows", rounds);
}
