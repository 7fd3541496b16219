// One frame of a 1,000,000 by 20 grid: Draw (the shape list of the visible cells) and the
// paint of that list into a picture the canvas's size, at the top, the middle and the end
// (a full last page: its first row is the last row less the rows a page shows, plus one);
// the middle and the end are each judged against the top, taken in turns.
#include "bench/common/PairedRuns.h"
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/control/ZuGrid.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int64_t kRowCount = 1000000;
constexpr int kCanvasHeight = 600, kRowHeight = 20;
// The body rows a page shows whole below the header row.
constexpr int64_t kRowsOnPage = (kCanvasHeight - kRowHeight) / kRowHeight;
// The row scroll bar's value shows the row after it first.
constexpr int64_t kMiddleValue = kRowCount / 2;
constexpr int64_t kLastPageValue = kRowCount - kRowsOnPage;

} // namespace

void RunFrameBench(int rounds) {
    auto window = std::make_shared<fw::Window>();
    window->SetVisible(false);
    fw::Canvas::Design design;
    design.rect = {0, 0, 800, kCanvasHeight};
    ZuGrid& grid = window->Add<ZuGrid>("Grid", design);
    fw::ScrollBar::Design bar;
    bar.rect = {800, 0, 16, kCanvasHeight};
    fw::ScrollBar& rows = window->Add<fw::ScrollBar>("RowBar", bar);
    window->Build();
    grid.Init(nullptr, &rows, 20, kRowCount, true, 80, kRowHeight, nullptr, nullptr, nullptr);
    TGrid& g = *grid.fGrid;
    g.fFixedHeaderRow = g.fFixedHeaderColumn = true;
    for (int64_t r = 1; r <= kRowCount; r += 1)
        for (int64_t c = 1; c <= 20; c += 4)
            g.fCellValue(c, r) = "cell " + std::to_string(r);
    auto picture = fw::Picture::Make(800, kCanvasHeight, 32);
    auto frameAt = [&](int64_t value) {
        rows.SetValue(static_cast<int>(value));
        return pairedruns::Seconds([&] {
            g.Draw(true);
            grid.PaintNow(*picture->Graphics());
        });
    };
    // One untimed frame at each place first, so that no round pays for a first visit.
    for (const int64_t value : {int64_t{0}, kMiddleValue, kLastPageValue})
        frameAt(value);
    pairedruns::Pair middle, end;
    for (int round = 0; round < rounds * 3; ++round) {
        middle.AddInTurn(
            round, [&] { return frameAt(kMiddleValue); }, [&] { return frameAt(0); });
        end.AddInTurn(
            round, [&] { return frameAt(kLastPageValue); }, [&] { return frameAt(0); });
    }
    pairedruns::Print("frame  middle row " + std::to_string(kMiddleValue + 1), "top", middle, 1.5);
    pairedruns::Print("frame  last page rows " + std::to_string(kLastPageValue + 1) + "-" +
                          std::to_string(kRowCount),
                      "top", end, 1.5);
}
