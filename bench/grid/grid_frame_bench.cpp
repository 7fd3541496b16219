// One frame of a 1,000,000 by 20 grid: Draw (the shape list of the visible cells) and the
// paint of that list into a picture the canvas's size, at the top, the middle and the end,
// taken in turn; the middle and the end are judged against the top.
#include "bench/grid/PairedRuns.h"
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/control/ZuGrid.h"

#include <cstdio>
#include <memory>
#include <string>

void RunFrameBench(int rounds) {
    auto window = std::make_shared<fw::Window>();
    window->SetVisible(false);
    fw::Canvas::Design design;
    design.rect = {0, 0, 800, 600};
    ZuGrid& grid = window->Add<ZuGrid>("Grid", design);
    fw::ScrollBar::Design bar;
    bar.rect = {800, 0, 16, 600};
    fw::ScrollBar& rows = window->Add<fw::ScrollBar>("RowBar", bar);
    window->Build();
    grid.Init(nullptr, &rows, 20, 1000000, true, 80, 20, nullptr, nullptr, nullptr);
    TGrid& g = *grid.fGrid;
    g.fFixedHeaderRow = g.fFixedHeaderColumn = true;
    for (int64_t r = 1; r <= 1000000; r += 1)
        for (int64_t c = 1; c <= 20; c += 4)
            g.fCellValue(c, r) = "cell " + std::to_string(r);
    auto picture = fw::Picture::Make(800, 600, 32);
    auto frameAt = [&](int64_t value) {
        rows.SetValue(static_cast<int>(value));
        return gridbench::Seconds([&] {
            g.Draw(true);
            grid.PaintNow(*picture->Graphics());
        });
    };
    gridbench::Pair middle, end;
    for (int round = 0; round < rounds * 3; ++round) {
        const double top = frameAt(0), mid = frameAt(500000), last = frameAt(999990);
        middle.Add(mid, top);
        end.Add(last, top);
    }
    gridbench::Print("frame  middle row 500,000", "top", middle, 1.5);
    gridbench::Print("frame  end row 999,990", "top", end, 1.5);
}
