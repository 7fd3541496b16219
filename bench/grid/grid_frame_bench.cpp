// One frame of a 1,000,000 by 20 grid: Draw (the shape list of the visible cells) and the
// paint of that list into a picture the canvas's size, at three scroll positions.
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/control/ZuGrid.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void RunFrameBench() {
    auto window = std::make_shared<fw::Window>();
    window->SetVisible(false);
    fw::Canvas::Design design;
    design.rect = {0, 0, 800, 600};
    ZuGrid& grid = window->Add<ZuGrid>("Grid", design);
    fw::ScrollBar& rows = window->Add<fw::ScrollBar>("RowBar", fw::ScrollBar::Design{{800, 0, 16, 600}});
    window->Build();
    grid.Init(nullptr, &rows, 20, 1000000, true, 80, 20, nullptr, nullptr, nullptr);
    TGrid& g = *grid.fGrid;
    g.fFixedHeaderRow = g.fFixedHeaderColumn = true;
    for (int64_t r = 1; r <= 1000000; r += 1)
        for (int64_t c = 1; c <= 20; c += 4)
            g.fCellValue(c, r) = "cell " + std::to_string(r);
    auto picture = fw::Picture::Make(800, 600, 32);
    for (int64_t value : {0, 500000, 999990}) {
        rows.SetValue(static_cast<int>(value));
        std::vector<double> times;
        for (int run = 0; run < 15; ++run)
            times.push_back(Milliseconds([&] {
                g.Draw(true);
                grid.PaintNow(*picture->Graphics());
            }));
        std::sort(times.begin(), times.end());
        std::printf("frame row %7lld: %.2f ms (median of 15; target 16 ms)\n", static_cast<long long>(value),
                    times[times.size() / 2]);
    }
}
