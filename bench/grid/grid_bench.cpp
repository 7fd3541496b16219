// Grid benchmarks, each against its reference in the same run (subject and reference
// taken in turn, medians with ranges):
//   memory  a 1,000,000 by 20 grid of short values with default properties: resident
//           growth per body cell, against a plain array of the same 20,000,000 texts
//   size    SetSize to 20 x 1,000,000 on a new grid, against building 20,000,000 empty
//           texts in a plain array
//   sort    SortRowsByColumn at 1,000,000 rows and SortColumnsByRow at 1,000,000 columns
//           (keys with ties, built-in comparison; the grid finds its order and applies it
//           to its store), against a stable radix sort of (8-byte packed key prefix,
//           index) pairs that compares the whole keys only on equal prefixes, its order
//           then applied to a line map and the visible flags as the grid's store needs;
//           and the column sort against the row sort, the two taken in turn
//   frame   one Draw and paint at the top, the middle and the end of 1,000,000 rows
//   paste   one 10 MB cell pasted and drawn, against 10 MB of short cells
//   cell    one frame with a 140 KB cell of 60,000 short lines, against 140 KB of words;
//           a check-box list of 20,000 choices against 1,000
//   key     Tab on 1,000,000 rows all hidden but one, against all shown
//   pointer a move over the header column and a click near the top left at 10,000,000 rows
//           (and with all rows hidden but two), against 10,000 rows; the same along the
//           header row at 1,000,000 columns, against 10,000 columns
//   empty   a frame, a click, the down key and a selection by the host at 10,000,000 rows
//           all 0 pixels tall but the last, against 10,000 such rows
//   delete  RowDelete(1) at 10,000 and 10,000,000 rows against a sort of the same grid,
//           and RowDeleteRange(1, 0) against RowDelete(1)
#include "bench/common/PairedRuns.h"
#include "grid/engine/GridStore.h"
#include "grid/engine/RadixSortByPrefix.h"

#include <algorithm>
#include <array>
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
void RunPointerBench(int rounds);
void RunEmptyRowsBench(int rounds);
void RunDeleteBench(int rounds);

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

struct PrefixItem {
    uint64_t prefix;
    int64_t index;
};

// The reference: a stable radix sort of (8-byte key prefix, index) pairs, the whole keys
// compared only within a run of equal prefixes among keys longer than eight bytes, giving
// the order of the keys; then the order applied to a store the way the grid must, as a
// line map (position k takes what position order[k] held) and the lines' visible flags.
double RadixSortPrefixes(const std::vector<std::string>& keys, std::vector<int64_t>& map,
                         std::vector<uint8_t>& visible) {
    return Seconds([&] {
        std::vector<PrefixItem> items(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            items[i] = {PackedPrefix(keys[i]), static_cast<int64_t>(i)};
        grid::RadixSortByPrefix(items);
        for (size_t first = 0; first < items.size();) {
            size_t last = first + 1;
            bool longKeys = keys[static_cast<size_t>(items[first].index)].size() > 8;
            while (last < items.size() && items[last].prefix == items[first].prefix) {
                longKeys = longKeys || keys[static_cast<size_t>(items[last].index)].size() > 8;
                ++last;
            }
            if (longKeys && last - first > 1)
                std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                                 items.begin() + static_cast<std::ptrdiff_t>(last),
                                 [&](const PrefixItem& a, const PrefixItem& b) {
                                     return keys[static_cast<size_t>(a.index)] <
                                            keys[static_cast<size_t>(b.index)];
                                 });
            first = last;
        }
        std::vector<int64_t> movedMap(map.size());
        std::vector<uint8_t> movedVisible(visible.size());
        for (size_t k = 0; k < items.size(); ++k) {
            movedMap[k + 1] = map[static_cast<size_t>(items[k].index) + 1];
            movedVisible[k + 1] = visible[static_cast<size_t>(items[k].index) + 1];
        }
        map.swap(movedMap);
        visible.swap(movedVisible);
    });
}

// One side of the sort benchmark: a store of 1,000,000 rows (row sorts) or 1,000,000 columns
// (column sorts) and the reference's map and flags. Round k sorts by line k (a column of keys
// for rows, a row of keys for columns), whose keys are random in whatever order the earlier
// rounds left.
class SortSide {
  public:
    SortSide(bool byRow, int rounds) : byRow_(byRow) {
        std::mt19937 random(16);
        if (byRow)
            SizeNew(store_, kColumns, kRows);
        else
            SizeNew(store_, kRows, rounds);
        for (int64_t line = 1; line <= rounds; ++line)
            for (int64_t i = 1; i <= kRows; ++i)
                (byRow ? store_.fCellValue(line, i) : store_.fCellValue(i, line)) = RandomKey(random, kRows);
        map_.resize(static_cast<size_t>(kRows) + 1);
        std::iota(map_.begin(), map_.end(), 0);
        visible_.assign(static_cast<size_t>(kRows) + 1, 1);
    }
    // The line's keys as the reference reads them, taken before the line's sorts.
    std::vector<std::string> Keys(int64_t line) const {
        std::vector<std::string> keys;
        keys.reserve(static_cast<size_t>(kRows));
        for (int64_t i = 1; i <= kRows; ++i)
            keys.push_back(store_.fCellValue(byRow_ ? line : i, byRow_ ? i : line).Bytes());
        return keys;
    }
    double Sort(int64_t line) {
        return Seconds([&] {
            if (byRow_)
                store_.SortBodyRows(line, nullptr);
            else
                store_.SortBodyColumns(line, nullptr);
        });
    }
    double Reference(const std::vector<std::string>& keys) { return RadixSortPrefixes(keys, map_, visible_); }

  private:
    bool byRow_;
    grid::GridStore store_;
    std::vector<int64_t> map_;
    std::vector<uint8_t> visible_;
};

// One sort against the reference, taken in turn round after round, with nothing else kept in
// memory beside them.
void BenchSortAgainstReference(bool byRow, int rounds) {
    SortSide side(byRow, rounds);
    pairedruns::Pair pair;
    for (int64_t line = 1; line <= rounds; ++line) {
        const std::vector<std::string> keys = side.Keys(line);
        pair.AddInTurn(
            static_cast<int>(line - 1), [&] { return side.Sort(line); },
            [&] { return side.Reference(keys); });
    }
    pairedruns::Print(byRow ? "sort   SortRowsByColumn 1,000,000 rows"
                            : "sort   SortColumnsByRow 1,000,000 columns",
                      "radix sort of (prefix, index) pairs applied to a map", pair, 1.5);
}

// The column sort against the row sort, the two taken in turn round after round.
void BenchColumnSortAgainstRowSort(int rounds) {
    SortSide rows(true, rounds), columns(false, rounds);
    pairedruns::Pair pair;
    for (int64_t line = 1; line <= rounds; ++line)
        pair.AddInTurn(
            static_cast<int>(line - 1), [&] { return columns.Sort(line); }, [&] { return rows.Sort(line); });
    pairedruns::Print("sort   SortColumnsByRow 1,000,000 columns", "SortRowsByColumn 1,000,000 rows", pair,
                      1.5);
}

} // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (only.empty() || only == "memory") BenchMemory();
    if (only.empty() || only == "size") BenchSize(rounds);
    if (only.empty() || only == "sort") {
        BenchSortAgainstReference(true, rounds);
        BenchSortAgainstReference(false, rounds);
        BenchColumnSortAgainstRowSort(rounds);
    }
    if (only.empty() || only == "frame") RunFrameBench(rounds);
    if (only.empty() || only == "paste") RunPasteBench(rounds);
    if (only.empty() || only == "cell") RunCellBench(rounds);
    if (only.empty() || only == "key") RunKeyBench(rounds);
    if (only.empty() || only == "pointer") RunPointerBench(rounds);
    if (only.empty() || only == "empty") RunEmptyRowsBench(rounds);
    if (only.empty() || only == "delete") RunDeleteBench(rounds);
    return 0;
}
