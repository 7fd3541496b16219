// Grid benchmarks, each against its reference in the same run (subject and reference
// taken in turn, medians with ranges):
//   memory  a 1,000,000 by 20 grid of short values with default properties: resident
//           growth per body cell, against a plain array of the same 20,000,000 texts
//   size    SetSize to 20 x 1,000,000 on a new grid, against building 20,000,000 empty
//           texts in a plain array
//   sort    SortRowsByColumn at 1,000,000 rows and SortColumnsByRow at 1,000,000 columns
//           (keys with ties, built-in comparison; the grid finds its order and applies it
//           to its store), against std::stable_sort of (8-byte packed key prefix, index)
//           pairs that compares the whole keys only on equal prefixes
//   frame   one Draw and paint at the top, the middle and the end of 1,000,000 rows
//   paste   one 10 MB cell pasted and drawn, against 10 MB of short cells
//   cell    one frame with a 140 KB cell of 60,000 short lines, against 140 KB of words;
//           a check-box list of 20,000 choices against 1,000
//   key     Tab on 1,000,000 rows all hidden but one, against all shown
#include "bench/common/PairedRuns.h"
#include "grid/engine/GridStore.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

void RunFrameBench(int rounds);
void RunPasteBench(int rounds);
void RunCellBench(int rounds);
void RunKeyBench(int rounds);

namespace {

using pairedruns::Seconds;

constexpr int64_t kRows = 1000000, kColumns = 20;

void SizeNew(grid::GridStore& s, int64_t columns, int64_t rows) {
    s.fStandardColumnWidth = 80;
    s.fStandardRowHeight = 20;
    s.fColumnCount = s.fRowCount = -1;
    s.ResizeStore(columns, rows, grid::NewColumnStyle{});
    s.ApplyColumnDefaults(0, 0);
}

fw::Text ShortValue(int64_t r) {
    return fw::Text("v" + std::to_string(r % 9973));
}

void BenchMemory() {
    const double cells = double(kColumns) * double(kRows);
    long before = pairedruns::ResidentBytes();
    long plain = 0;
    {
        std::vector<fw::Text> texts(static_cast<size_t>(kColumns * kRows));
        for (int64_t c = 0; c < kColumns; ++c)
            for (int64_t r = 0; r < kRows; ++r)
                texts[static_cast<size_t>(c * kRows + r)] = ShortValue(r + 1);
        plain = pairedruns::ResidentBytes() - before;
    }
    before = pairedruns::ResidentBytes();
    grid::GridStore s;
    SizeNew(s, kColumns, kRows);
    for (int64_t c = 1; c <= kColumns; ++c)
        for (int64_t r = 1; r <= kRows; ++r)
            s.fCellValue(c, r) = ShortValue(r);
    const long grid = pairedruns::ResidentBytes() - before;
    std::printf("memory 1,000,000 x 20 short values: %.1f bytes a cell (%.0f MB) vs plain array of the texts "
                "%.1f bytes (%.0f MB); target <= 48\n",
                double(grid) / cells, double(grid) / 1e6, double(plain) / cells, double(plain) / 1e6);
}

void BenchSize(int rounds) {
    pairedruns::Pair pair;
    for (int round = 0; round < rounds; ++round) {
        pair.AddInTurn(
            round,
            [&] {
                auto s = std::make_unique<grid::GridStore>();
                return Seconds([&] { SizeNew(*s, kColumns, kRows); });
            },
            [&] {
                std::unique_ptr<std::vector<fw::Text>> texts;
                return Seconds([&] { texts = std::make_unique<std::vector<fw::Text>>(kColumns * kRows); });
            });
    }
    pairedruns::Print("size   SetSize 20 x 1,000,000", "20,000,000 empty texts", pair, 1.5);
}

// Keys with many ties: one of n/10 values.
fw::Text RandomKey(std::mt19937& random, int64_t n) {
    return fw::Text("k" + std::to_string(random() % static_cast<uint32_t>(std::max<int64_t>(n / 10, 2))));
}

// A key's first eight bytes as one big-endian number (zero bytes after a shorter key).
uint64_t PackedPrefix(const std::string& key) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// The reference: a stable sort of (packed key prefix, index) pairs that compares the
// whole keys only when the prefixes are equal, giving the order of the keys.
double StableSortPrefixes(const std::vector<std::string>& keys) {
    std::vector<std::pair<uint64_t, int64_t>> pairs(keys.size());
    return Seconds([&] {
        for (size_t i = 0; i < keys.size(); ++i)
            pairs[i] = {PackedPrefix(keys[i]), static_cast<int64_t>(i)};
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(keys[static_cast<size_t>(a.second)]) <
                   std::string_view(keys[static_cast<size_t>(b.second)]);
        });
    });
}

// Round k sorts by line k (a column of keys for rows, a row of keys for columns), whose
// keys are random in whatever order the earlier rounds left.
void BenchSort(bool byRow, int rounds) {
    std::mt19937 random(16);
    grid::GridStore s;
    const int64_t n = 1000000;
    if (byRow)
        SizeNew(s, kColumns, n);
    else
        SizeNew(s, n, rounds);
    for (int64_t line = 1; line <= rounds; ++line)
        for (int64_t i = 1; i <= n; ++i)
            (byRow ? s.fCellValue(line, i) : s.fCellValue(i, line)) = RandomKey(random, n);
    pairedruns::Pair pair;
    for (int64_t line = 1; line <= rounds; ++line) {
        std::vector<std::string> keys;
        keys.reserve(static_cast<size_t>(n));
        for (int64_t i = 1; i <= n; ++i)
            keys.push_back(std::as_const(s).fCellValue(byRow ? line : i, byRow ? i : line).Bytes());
        pair.AddInTurn(
            static_cast<int>(line - 1),
            [&] {
                return Seconds([&] {
                    if (byRow)
                        s.SortBodyRows(line, nullptr);
                    else
                        s.SortBodyColumns(line, nullptr);
                });
            },
            [&] { return StableSortPrefixes(keys); });
    }
    pairedruns::Print(byRow ? "sort   SortRowsByColumn 1,000,000 rows"
                            : "sort   SortColumnsByRow 1,000,000 columns",
                      "stable_sort of (prefix, index) pairs", pair, 2.0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (only.empty() || only == "memory") BenchMemory();
    if (only.empty() || only == "size") BenchSize(rounds);
    if (only.empty() || only == "sort") {
        BenchSort(true, rounds);
        BenchSort(false, rounds);
    }
    if (only.empty() || only == "frame") RunFrameBench(rounds);
    if (only.empty() || only == "paste") RunPasteBench(rounds);
    if (only.empty() || only == "cell") RunCellBench(rounds);
    if (only.empty() || only == "key") RunKeyBench(rounds);
    return 0;
}
