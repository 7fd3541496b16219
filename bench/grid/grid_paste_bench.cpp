// Pasting a long cell: one 10 MB cell and two short ones pasted into a row through the
// clipboard, then the grid drawn and painted, against pasting 10 MB of short cells (20 columns
// of "cell 1234" by 50,000 rows) and drawing and painting the same way, taken in turns. Each
// side reports its time and its peak resident growth over the paste and the frame.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"
#include "framework/core/Clipboard.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int64_t kColumns = 20, kRows = 50000;
constexpr size_t kLongCell = 10000000;

std::string ShortCells() {
    std::string text;
    text.reserve(kLongCell + 64);
    for (int64_t r = 1; r <= kRows; ++r)
        for (int64_t c = 1; c <= kColumns; ++c) {
            text += "cell " + std::to_string(1000 + (r * kColumns + c) % 9000);
            text += c == kColumns ? '\n' : '\t';
        }
    return text;
}

struct Measured {
    double seconds = 0;
    long peakGrowth = 0;
    long leftResident = 0; // resident growth still there once the grid is gone
};

// Puts the text on the clipboard, then times the paste into (1, 1)-(lastColumn, lastRow) and
// one frame, with the peak resident growth over both.
Measured PasteAndDraw(const std::string& text, int64_t lastColumn, int64_t lastRow) {
    {
        fw::Clipboard clipboard;
        clipboard.SetText(fw::Text(text));
    }
    Measured m;
    const long start = pairedruns::ResidentBytes();
    {
        HiddenGrid target(kColumns, kRows, 80);
        const long before = pairedruns::ResetPeakResident();
        m.seconds = pairedruns::Seconds([&] {
            target.grid->CellPasteRange(1, 1, lastColumn, lastRow, "\t", true);
            target.Frame();
        });
        m.peakGrowth = pairedruns::PeakResidentBytes() - before;
    }
    m.leftResident = pairedruns::ResidentBytes() - start;
    return m;
}

} // namespace

void RunPasteBench(int rounds) {
    const std::string longRow = "first\t" + std::string(kLongCell, 'w') + "\tlast\n";
    const std::string shortCells = ShortCells();
    pairedruns::Pair time;
    pairedruns::Series longPeak, shortPeak, longLeft;
    for (int round = 0; round < rounds; ++round) {
        time.AddInTurn(
            round,
            [&] {
                const Measured m = PasteAndDraw(longRow, 3, 1);
                longPeak.values.push_back(double(m.peakGrowth) / 1e6);
                longLeft.values.push_back(double(m.leftResident) / 1e6);
                return m.seconds;
            },
            [&] {
                const Measured m = PasteAndDraw(shortCells, kColumns, kRows);
                shortPeak.values.push_back(double(m.peakGrowth) / 1e6);
                return m.seconds;
            });
    }
    pairedruns::Print("paste  one 10 MB cell and two short ones, drawn", "10 MB of short cells", time, 2.0);
    std::printf("paste  peak resident growth: %.0f MB (%.0f-%.0f) vs %.0f MB (%.0f-%.0f); target <= 1.5x\n",
                longPeak.Median(), longPeak.Min(), longPeak.Max(), shortPeak.Median(), shortPeak.Min(),
                shortPeak.Max());
    std::printf("paste  resident growth left after the long cell's grid is gone: %.0f MB (%.0f-%.0f)\n",
                longLeft.Median(), longLeft.Min(), longLeft.Max());
}
