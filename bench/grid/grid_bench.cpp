// Grid engine benchmarks, each with the reference it is judged by:
//   size    SetSize of 1,000,000 rows by 20 columns with the column defaults on every cell,
//           then a value in every cell: time, and memory per cell (resident size growth)
//   sort    SortRowsByColumn and SortColumnsByRow at 1,000 / 100,000 / 1,000,000 rows
//           (columns) with the built-in comparison, against the exchange sort at 1,000 and
//           3,000 (its n(n-1)/2 comparisons, extrapolated to a million)
//   frame   one Draw and paint of the visible cells of a 1,000,000 by 20 grid at the top,
//           the middle and the end (with the grid control)
#include "grid/engine/GridStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

#ifdef GRID_BENCH_FRAME
void RunFrameBench();
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void SizeNew(grid::GridStore& s, int64_t columns, int64_t rows) {
    s.fStandardColumnWidth = 80;
    s.fStandardRowHeight = 20;
    s.fColumnCount = s.fRowCount = -1;
    s.ResizeStore(columns, rows, grid::NewColumnStyle{});
    s.ApplyColumnDefaults(0, 0);
}

void BenchSize() {
    const int64_t rows = 1000000, columns = 20;
    const long before = ResidentBytes();
    grid::GridStore s;
    const double size = Seconds([&] { SizeNew(s, columns, rows); });
    const double fill = Seconds([&] {
        for (int64_t c = 1; c <= columns; ++c)
            for (int64_t r = 1; r <= rows; ++r)
                s.fCellValue(c, r) = "v" + std::to_string(r % 9973);
    });
    const double cells = double(columns + 1) * double(rows + 1);
    std::printf("size  1,000,000 x 20: SetSize %.2f s, fill %.2f s, %.0f bytes per cell (%.0f MB)\n", size,
                fill, double(ResidentBytes() - before) / cells, double(ResidentBytes() - before) / 1e6);
}

// Values with many ties: a key of 1..n/10 per row.
void FillKeys(grid::GridStore& s, bool byRow, int64_t n, std::mt19937& random) {
    for (int64_t i = 1; i <= n; ++i) {
        const fw::Text key = "k" + std::to_string(random() % std::max<int64_t>(n / 10, 2));
        if (byRow)
            s.fCellValue(1, i) = key;
        else
            s.fCellValue(i, 1) = key;
    }
}

double TimeSort(bool byRow, int64_t n, bool exchangesOnly) {
    std::mt19937 random(16);
    grid::GridStore s;
    if (byRow)
        SizeNew(s, 20, n);
    else
        SizeNew(s, n, 2);
    FillKeys(s, byRow, n, random);
    s.fExchangeSortOnly = exchangesOnly;
    return Seconds([&] {
        if (byRow)
            s.SortBodyRows(1, nullptr);
        else
            s.SortBodyColumns(1, nullptr);
    });
}

void BenchSorts() {
    for (bool byRow : {true, false}) {
        const char* name = byRow ? "SortRowsByColumn" : "SortColumnsByRow";
        const double ref1k = TimeSort(byRow, 1000, true), ref3k = TimeSort(byRow, 3000, true);
        const double perPair = ref3k / (3000.0 * 2999.0 / 2.0);
        std::printf("sort  %s exchange sort: 1,000 %.3f s, 3,000 %.2f s (a million: about %.0f hours)\n",
                    name, ref1k, ref3k, perPair * 1e6 * (1e6 - 1) / 2 / 3600);
        for (int64_t n : {1000, 100000, 1000000}) {
            const double t = TimeSort(byRow, n, false);
            std::printf("sort  %s %8lld: %.3f s", name, static_cast<long long>(n), t);
            if (n == 1000) std::printf(" (exchange sort %.0f times longer)", ref1k / t);
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "size") BenchSize();
    if (only.empty() || only == "sort") BenchSorts();
#ifdef GRID_BENCH_FRAME
    if (only.empty() || only == "frame") RunFrameBench();
#endif
    return 0;
}
