// Recording and painting 100,000 shapes with the drawing view, against cairo and Pango
// drawing the same primitives straight onto a surface of the same kind. Two mixes: pen
// shapes (rectangles, lines, ovals), and grid cells (a filled cell, a grid line and a
// text each). Each view iteration starts a new shape list, records every shape and paints
// the background picture and the list; each reference iteration copies the same picture
// and draws the same primitives. The recorded memory per shape is reported once.
#include "framework/core/Picture.h"
#include "framework/core/shapes/Group2D.h"
#include "view/TView.h"
#include "view/ViewHelpers.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Width and height in pixels of both the view's picture and the cairo surfaces.
constexpr int kSide = 1000;
// The pen mix draws this many shapes. The grid mix draws kShapes / 3 = 33,333 cells of three
// shapes each, which is 99,999.
constexpr int kShapes = 100000;

// Deterministic positions spread over the picture.
struct Place {
    int64_t x, y;
};
// x ranges over 0 to 959 and y over 0 to 969, so a 40 × 20 cell still fits in 1000. For example, i
// = 30 gives x = 1110 % 960 = 150 and y = 1590 % 970 = 620.
Place PlaceOf(int i) {
    return {(i * 37) % (kSide - 40), (i * 53) % (kSide - 30)};
}

// Cycled with i % 6, so neighbouring cells draw different texts.
const char* const kTexts[] = {"Cell 12", "Value", "Ternvale", "0.25", "Total 1,234", "abc"};

// --- The view ------------------------------------------------------------------------

void RecordPenShapes(TView& view) {
    for (int i = 0; i < kShapes; ++i) {
        const Place p = PlaceOf(i);
        // Rectangle, line and oval in turn, so each kind makes up about a third of the mix.
        switch (i % 3) {
        case 0:
            // The coordinates are passed as y, x, y + 20, x + 30; the cairo side draws the same
            // shape as Rect(x, y, 31, 21).
            view.FrameRect(p.y, p.x, p.y + 20, p.x + 30);
            break;
        case 1:
            // Unlike FrameRect, Line takes x before y.
            view.Line(p.x, p.y, p.x + 30, p.y + 20);
            break;
        default:
            view.FrameOval(p.y, p.x, p.y + 20, p.x + 30);
        }
    }
}

void RecordGridCells(TView& view) {
    for (int i = 0; i < kShapes / 3; ++i) {
        const Place p = PlaceOf(i);
        view.FrameRect(p.y, p.x, p.y + 20, p.x + 40);
        view.Line(p.x, p.y + 20, p.x + 40, p.y + 20);
        // The text is placed at (x + 4, y + 2); the cairo side puts its baseline at y + 11.
        view.TextOut(p.x + 4, p.y + 2, kTexts[i % std::size(kTexts)]);
    }
}

// A fresh view of kSide × kSide with a 12-point font and a fill of 200.200.200. That fill matches
// the 200/255 grey that Direct uses, and Direct uses "Monospace" in place of "Monaco".
std::unique_ptr<TView> MakeView() {
    auto view = std::make_unique<TView>();
    view->IView(nullptr, nullptr, nullptr, kSide, kSide);
    view->fTextFont = "Monaco";
    view->fTextSize = 12;
    view->fFillColor = ViewConst::GetColor("200.200.200");
    return view;
}

// Skips with an error when the picture has no Graphics. The view and the picture are made once,
// outside the timed loop.
void ViewRun(benchmark::State& state, void (*record)(TView&)) {
    auto view = MakeView();
    auto target = fw::Picture::Make(kSide, kSide, 32);
    fw::Graphics* g = target->Graphics();
    if (!g) {
        state.SkipWithError("no drawing library");
        return;
    }
    for (auto _ : state) {
        // A new shape list each iteration, so the list does not grow from one iteration to the
        // next and each paint draws only this iteration's shapes.
        view->fObjects = std::make_shared<fw::Group2D>();
        record(*view);
        view->refreshCanvas(g, 0, 0, kSide, kSide);
        g->Flush();
    }
    // Counts kShapes per iteration, even for the grid mix, which records 99,999 shapes.
    state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_ViewPenShapes(benchmark::State& state) {
    ViewRun(state, RecordPenShapes);
}
void BM_ViewGridCells(benchmark::State& state) {
    ViewRun(state, RecordGridCells);
}

// --- cairo and Pango directly ----------------------------------------------------------

struct Direct {
    // White once the constructor has run. Each iteration copies it into target, as the view paints
    // its background picture.
    cairo_surface_t* background = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(target);
    // One layout is reused for every text, so only its text changes per call.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // The layout's baseline in pixels, read once in the constructor after the font has been set.
    // Text uses it to turn a baseline into the top edge that Pango draws from.
    double ascent = 0;

    Direct() {
        cairo_t* b = cairo_create(background);
        cairo_set_source_rgb(b, 1, 1, 1);
        cairo_paint(b);
        cairo_destroy(b);
        PangoFontDescription* d = pango_font_description_from_string("Monospace");
        pango_font_description_set_absolute_size(d, 12 * PANGO_SCALE);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
        ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    }
    // Frees in reverse order of creation: the layout, then the context, then the surfaces.
    ~Direct() {
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(target);
        cairo_surface_destroy(background);
    }
    void Background() {
        cairo_set_source_surface(cr, background, 0, 0);
        cairo_rectangle(cr, 0, 0, kSide, kSide);
        cairo_fill(cr);
    }
    // A filled rectangle with a one-pixel frame inside it.
    void Rect(double x, double y, double w, double h) {
        // Grey fill, then a black one-pixel frame made of four strips filled together. The side
        // strips start at y + 1 and are h - 2 tall, so the corners are covered only once; for a 31
        // × 21 rectangle the side strips are 19 pixels tall.
        cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, x, y, w, 1);
        cairo_rectangle(cr, x, y + h - 1, w, 1);
        cairo_rectangle(cr, x, y + 1, 1, h - 2);
        cairo_rectangle(cr, x + w - 1, y + 1, 1, h - 2);
        cairo_fill(cr);
    }
    void Line(double x1, double y1, double x2, double y2) {
        // The half-pixel offsets put a one-pixel line on pixel centres, so it covers whole pixels
        // instead of smearing across two.
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Adds a unit circle scaled to fill the w × h box. Save and restore keep the scale on the path
    // alone, so the later stroke's line width is not scaled.
    void Ellipse(double x, double y, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    // new_sub_path keeps the arc from joining the previous point. The outline is inset by half a
    // pixel and drawn 1 pixel smaller, so the one-pixel stroke stays inside the filled area.
    void Oval(double x, double y, double w, double h) {
        cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
        cairo_new_sub_path(cr);
        Ellipse(x, y, w, h);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        Ellipse(x + 0.5, y + 0.5, w - 1, h - 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    void Text(const char* text, double x, double baseline) {
        pango_layout_set_text(layout, text, -1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Pango draws from the layout's top edge, so the baseline is raised by the ascent.
        // new_path then clears the current point, so the next shape does not start from the text.
        cairo_move_to(cr, x, baseline - ascent);
        pango_cairo_show_layout(cr, layout);
        cairo_new_path(cr);
    }
};

// The same i % 3 mix as RecordPenShapes, drawing at the same places.
void DirectPenShapes(Direct& d) {
    for (int i = 0; i < kShapes; ++i) {
        const Place p = PlaceOf(i);
        switch (i % 3) {
        case 0:
            d.Rect(double(p.x), double(p.y), 31, 21);
            break;
        case 1:
            d.Line(double(p.x), double(p.y), double(p.x + 30), double(p.y + 20));
            break;
        default:
            d.Oval(double(p.x), double(p.y), 30, 20);
        }
    }
}

void DirectGridCells(Direct& d) {
    for (int i = 0; i < kShapes / 3; ++i) {
        const Place p = PlaceOf(i);
        // A 41 × 21 cell covers the view's x .. x + 40 and y .. y + 20.
        d.Rect(double(p.x), double(p.y), 41, 21);
        d.Line(double(p.x), double(p.y + 20), double(p.x + 40), double(p.y + 20));
        d.Text(kTexts[i % std::size(kTexts)], double(p.x + 4), double(p.y + 11));
    }
}

// Surfaces and layout are made once; each iteration copies the background, draws and flushes.
void DirectRun(benchmark::State& state, void (*draw)(Direct&)) {
    Direct d;
    for (auto _ : state) {
        d.Background();
        draw(d);
        cairo_surface_flush(d.target);
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_CairoPenShapes(benchmark::State& state) {
    DirectRun(state, DirectPenShapes);
}
void BM_CairoGridCells(benchmark::State& state) {
    DirectRun(state, DirectGridCells);
}

BENCHMARK(BM_ViewPenShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPenShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewGridCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGridCells)->Unit(benchmark::kMillisecond);

// Heap bytes held by a recorded list of 100,000 shapes of each mix, per shape.
void ReportMemory() {
    using Record = void (*)(TView&);
    const std::pair<const char*, Record> mixes[] = {{"pen shapes", RecordPenShapes},
                                                    {"grid cells", RecordGridCells}};
    // For each mix: a fresh view and empty list, then the change in mallinfo2's in-use heap bytes
    // across recording, divided by the number of shapes in the list.
    for (auto [name, record] : mixes) {
        auto view = MakeView();
        view->fObjects = std::make_shared<fw::Group2D>();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        record(*view);
        const size_t after = mallinfo2().uordblks;
        const double count = double(view->fObjects->Count());
        std::printf("memory per recorded shape (%s): %.1f bytes over %.0f shapes\n", name,
                    double(after - before) / count, count);
    }
}

// Wall time of one call on the steady clock.
double Seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The view and cairo take turns, so both see the same load; the median of the ratios of
// each round is reported.
void ReportRatios() {
    using Record = void (*)(TView&);
    using Draw = void (*)(Direct&);
    struct Mix {
        const char* name;
        Record record;
        Draw direct;
    } mixes[] = {{"pen shapes", RecordPenShapes, DirectPenShapes},
                 {"grid cells", RecordGridCells, DirectGridCells}};
    // The view, the picture and Direct are shared by all rounds. Nothing is printed when the
    // picture has no Graphics.
    auto view = MakeView();
    auto target = fw::Picture::Make(kSide, kSide, 32);
    fw::Graphics* g = target->Graphics();
    if (!g) return;
    Direct d;
    for (const Mix& mix : mixes) {
        std::vector<double> ratios, viewTimes, directTimes;
        // Seven rounds, and in each the view runs before cairo.
        for (int round = 0; round < 7; ++round) {
            const double v = Seconds([&] {
                view->fObjects = std::make_shared<fw::Group2D>();
                mix.record(*view);
                view->refreshCanvas(g, 0, 0, kSide, kSide);
                g->Flush();
            });
            const double c = Seconds([&] {
                d.Background();
                mix.direct(d);
                cairo_surface_flush(d.target);
            });
            // A ratio above 1 means the view took longer than cairo in that round.
            ratios.push_back(v / c);
            viewTimes.push_back(v);
            directTimes.push_back(c);
        }
        // The copy is sorted and the middle element taken; with seven rounds that is index 3.
        auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        std::printf(
            "%s, 100,000 shapes recorded and painted: view %.0f ms, cairo %.0f ms, median ratio %.2f\n",
            mix.name, median(viewTimes) * 1000, median(directTimes) * 1000, median(ratios));
    }
}

} // namespace

int main(int argc, char** argv) {
    // These two reports run before Initialize reads the arguments, so they print even when the
    // benchmark rejects them.
    ReportMemory();
    ReportRatios();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
