// One canvas paint: 10,000 filled rectangles and 2,000 text runs into a 1000 by 800 backing
// image, as a canvas's paint event draws them through Graphics. The reference draws the
// same rectangles and texts with cairo and Pango directly (one layout, one font).
#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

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

void FrameworkPaint(benchmark::State& state) {
    const Scene& s = TheScene();
    auto backing = fw::Picture::Make(kWidth, kHeight);
    fw::Graphics* g = backing->Graphics();
    if (!g) {
        state.SkipWithError("the drawing library did not load");
        return;
    }
    for (auto _ : state) {
        g->ClearRect(0, 0, kWidth, kHeight);
        for (const auto& r : s.rects) {
            g->ForeColor = r.color;
            g->FillRect(r.x, r.y, r.w, r.h);
        }
        g->ForeColor = fw::Color::RGB(0, 0, 0);
        g->TextFont = "System";
        g->TextSize = kTextSize;
        for (size_t i = 0; i < s.runs.size(); ++i)
            g->DrawString(s.texts[i], s.runs[i].x, s.runs[i].y);
        g->Flush();
        benchmark::DoNotOptimize(backing->Data());
    }
}

void CairoPangoPaint(benchmark::State& state) {
    const Scene& s = TheScene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(font, kTextSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    const double ascent = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    for (auto _ : state) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        for (const auto& r : s.rects) {
            cairo_set_source_rgb(cr, r.color.red / 255.0, r.color.green / 255.0, r.color.blue / 255.0);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const auto& run : s.runs) {
            pango_layout_set_text(layout, run.text.data(), int(run.text.size()));
            cairo_move_to(cr, run.x, run.y - ascent);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(CairoPangoPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameworkPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
