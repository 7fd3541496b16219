// One canvas paint: 10,000 filled rectangles and 2,000 text runs drawn by a canvas's paint
// event through Graphics into its 1000 by 800 backing image (Refresh immediately, without a
// display). The reference draws the same rectangles and texts with cairo and Pango directly
// (one layout, one font).
#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"
#include "framework/core/controls/Canvas.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000, kHeight = 800;
constexpr int kRects = 10000, kTexts = 2000;
constexpr double kTextSize = 12;

struct Scene {
    struct Rect {
        int x, y, w, h;
        fw::Color color;
    };
    struct Run {
        int x, y;
        std::string text;
    };
    std::vector<Rect> rects;
    std::vector<Run> runs;
    std::vector<fw::Text> texts; // the runs' texts as the framework holds them

    Scene() {
        unsigned seed = 1;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int i = 0; i < kRects; ++i) {
            // Grid cells with a few larger blocks, in a handful of colours.
            const int w = 20 + int(next() % 80), h = 10 + int(next() % 20);
            rects.push_back({int(next() % (kWidth - w)), int(next() % (kHeight - h)), w, h,
                             fw::Color::RGB(int(next() % 256), int(next() % 256), int(next() % 256))});
        }
        for (int i = 0; i < kTexts; ++i) {
            runs.push_back({int(next() % (kWidth - 100)), 12 + int(next() % (kHeight - 20)),
                            "Cell " + std::to_string(i) + " value " + std::to_string(next() % 100000)});
            texts.emplace_back(runs.back().text);
        }
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// A framework canvas whose paint event draws the scene into its backing image.
class FrameworkCanvas {
  public:
    explicit FrameworkCanvas(const Scene& scene) {
        canvas_.SetBounds(0, 0, kWidth, kHeight);
        canvas_.Paint = [&scene](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
            g.ClearRect(0, 0, kWidth, kHeight);
            for (const auto& r : scene.rects) {
                g.ForeColor = r.color;
                g.FillRect(r.x, r.y, r.w, r.h);
            }
            g.ForeColor = fw::Color::RGB(0, 0, 0);
            g.TextFont = "System";
            g.TextSize = kTextSize;
            for (size_t i = 0; i < scene.runs.size(); ++i)
                g.DrawString(scene.texts[i], scene.runs[i].x, scene.runs[i].y);
        };
    }
    bool Ready() { return canvas_.Backing().Graphics() != nullptr; }
    void Paint() {
        canvas_.Refresh(true); // paints before it returns
        benchmark::DoNotOptimize(canvas_.Backing().Data());
    }

  private:
    fw::Canvas canvas_;
};

// The same drawing written against cairo and Pango.
class CairoPangoCanvas {
  public:
    CairoPangoCanvas()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
          cr_(cairo_create(surface_)), layout_(pango_cairo_create_layout(cr_)) {
        PangoFontDescription* font = pango_font_description_from_string("Sans");
        pango_font_description_set_absolute_size(font, kTextSize * PANGO_SCALE);
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);
        ascent_ = double(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
    }
    ~CairoPangoCanvas() {
        g_object_unref(layout_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    void Paint(const Scene& s) {
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr_);
        cairo_restore(cr_);
        for (const auto& r : s.rects) {
            cairo_set_source_rgb(cr_, r.color.red / 255.0, r.color.green / 255.0, r.color.blue / 255.0);
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
            cairo_fill(cr_);
        }
        cairo_set_source_rgb(cr_, 0, 0, 0);
        for (const auto& run : s.runs) {
            pango_layout_set_text(layout_, run.text.data(), int(run.text.size()));
            cairo_move_to(cr_, run.x, run.y - ascent_);
            pango_cairo_show_layout(cr_, layout_);
        }
        cairo_surface_flush(surface_);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface_));
    }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoLayout* layout_;
    double ascent_ = 0;
};

void FrameworkPaint(benchmark::State& state) {
    FrameworkCanvas canvas(TheScene());
    if (!canvas.Ready()) return state.SkipWithError("the drawing library did not load");
    for (auto _ : state)
        canvas.Paint();
}

void CairoPangoPaint(benchmark::State& state) {
    CairoPangoCanvas canvas;
    for (auto _ : state)
        canvas.Paint(TheScene());
}

// The two paints taken in turns, so a busy machine slows both alike; reports the median
// of the framework's time over the reference's.
void PaintRatio(benchmark::State& state) {
    FrameworkCanvas framework(TheScene());
    CairoPangoCanvas reference;
    if (!framework.Ready()) return state.SkipWithError("the drawing library did not load");
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        reference.Paint(TheScene());
        const auto t1 = Clock::now();
        framework.Paint();
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

} // namespace

BENCHMARK(CairoPangoPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameworkPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PaintRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK_MAIN();
