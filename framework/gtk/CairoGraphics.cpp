/*
 * Implements Graphics over a cairo context, with text laid out by Pango. Each shape call checks
 * its coordinates against kFar and skips what cairo's fixed-point numbers cannot hold. It then
 * builds a path, and Paint sets the source from ForeColor, reusing the last colour when it has not
 * changed. Frames are drawn inside their boxes, and a pen too wide for the box turns a frame into
 * a fill. SyncFont caches the font description and line metrics, and SetLayoutText keeps the last
 * measured text so that measuring a text and then drawing it lays it out once.
 */
#include "framework/gtk/CairoGraphics.h"
#include "framework/gtk/FontNames.h"
#include <algorithm>
#include <cmath>

namespace fw::gtkb {
namespace {

// Coordinates beyond this are not drawn (rectangles are cut to it): cairo's fixed-point
// numbers cannot hold much more.
constexpr double kFar = 1e6;

// Finite and within kFar on either side; for example 2e6 or NaN fails.
bool Sane(double v) {
    return std::isfinite(v) && std::fabs(v) < kFar;
}
// Also requires a positive width and height, so empty boxes are skipped.
bool SaneBox(double x, double y, double w, double h) {
    return Sane(x) && Sane(y) && Sane(w) && Sane(h) && w > 0 && h > 0;
}

// The oval inside (x, y, w, h) from angle a1 to a2 as part of the current path.
void EllipseArc(cairo_t* cr, double x, double y, double w, double h, double a1, double a2, bool negative) {
    // The scale is undone by the restore, while the path built under it stays. Later strokes
    // therefore use an unscaled, round pen.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    if (negative)
        cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    else
        cairo_arc(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double cw, double ch) {
    // The corner sizes are whole oval sizes, clamped to the box and halved into radii; for example
    // cw 20 in a box of width 10 gives rx 5.
    const double rx = std::min(std::max(cw, 0.0), w) / 2, ry = std::min(std::max(ch, 0.0), h) / 2;
    // A zero or negative corner size gives plain square corners.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    // The four corners go clockwise from the top right; cairo joins each arc to the previous one
    // with a straight edge.
    EllipseArc(cr, x + w - 2 * rx, y, 2 * rx, 2 * ry, -M_PI / 2, 0, false);
    EllipseArc(cr, x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 0, M_PI / 2, false);
    EllipseArc(cr, x, y + h - 2 * ry, 2 * rx, 2 * ry, M_PI / 2, M_PI, false);
    EllipseArc(cr, x, y, 2 * rx, 2 * ry, M_PI, 3 * M_PI / 2, false);
    cairo_close_path(cr);
}

void ArcPath(cairo_t* cr, double x, double y, double w, double h, double start, double sweep) {
    // At most one full turn; a negative sweep runs against the angle direction through
    // cairo_arc_negative.
    sweep = std::clamp(sweep, -2 * M_PI, 2 * M_PI);
    EllipseArc(cr, x, y, w, h, start, start + sweep, sweep < 0);
}

void PolygonPath(cairo_t* cr, const std::vector<PointD>& points) {
    bool first = true;
    for (const PointD& p : points) {
        // Points that are not sane are skipped, so the figure joins its remaining points.
        if (!Sane(p.x) || !Sane(p.y)) continue;
        // The half-pixel shift puts the path on pixel centres, so a one-pixel line covers whole
        // pixels.
        if (first)
            cairo_move_to(cr, p.x + 0.5, p.y + 0.5);
        else
            cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
        first = false;
    }
    cairo_close_path(cr);
}

} // namespace

// Makes a new context on the surface; the other constructor takes a reference to a given one, so
// the destructor's cairo_destroy is balanced in both cases.
CairoGraphics::CairoGraphics(cairo_surface_t* surface, int width, int height)
    : cr_(cairo_create(surface)), width_(width), height_(height) {
    Init();
}

CairoGraphics::CairoGraphics(cairo_t* cr, int width, int height)
    : cr_(cairo_reference(cr)), width_(width), height_(height) {
    Init();
}

void CairoGraphics::Init() {
    // A surface without alpha cannot be cleared to transparent, so ClearRect uses white on it
    // instead.
    opaque_ = cairo_surface_get_content(cairo_get_target(cr_)) == CAIRO_CONTENT_COLOR;
    // Square caps extend line ends by half the pen, which the rectangle shortcut in DrawLine
    // matches.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
}

CairoGraphics::~CairoGraphics() {
    if (layout_) g_object_unref(layout_);
    cairo_destroy(cr_);
}

void CairoGraphics::Paint() {
    const Color& c = ForeColor;
    // Setting a colour makes a new cairo pattern; most shapes in a row share theirs.
    if (sourceIsFore_ && c == source_) return;
    // Records which colour is current, so that later shapes in the same colour skip setting it
    // again.
    sourceIsFore_ = true;
    source_ = c;
    // Opaque colours use the RGB call.
    if (c.alpha == 255)
        cairo_set_source_rgb(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    else
        cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CairoGraphics::Stroke(double width) {
    Paint();
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void CairoGraphics::FillRect(double x, double y, double w, double h) {
    // Checking the sum rejects any NaN or infinite argument with a single test.
    if (!(w > 0 && h > 0) || !std::isfinite(x + y + w + h)) return;
    // Cut far rectangles to a size cairo can hold; the visible part stays the same.
    const double x1 = std::max(x, -kFar), y1 = std::max(y, -kFar);
    const double x2 = std::min(x + w, kFar), y2 = std::min(y + h, kFar);
    // For example, x -2e6 with w 3e6 is cut to -1e6 .. 1e6; a box wholly beyond kFar leaves
    // nothing to fill.
    if (x2 <= x1 || y2 <= y1) return;
    Paint();
    cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
    cairo_fill(cr_);
}

void CairoGraphics::DrawRect(double x, double y, double w, double h) {
    // The pen's width applies to the left and right edges and its height to the top and bottom.
    const double pw = PenWidth, ph = PenHeight;
    if (!(pw > 0 && ph > 0)) return;
    // Frames that would meet in the middle cover the whole box, so the box is filled; for example
    // w 3 with pw 2.
    if (2 * pw >= w || 2 * ph >= h) {
        FillRect(x, y, w, h);
        return;
    }
    if (!SaneBox(x, y, w, h)) return;
    if (pw == ph) {
        // A stroke along the inside; cairo turns a rectilinear stroke into boxes quickly.
        cairo_rectangle(cr_, x + pw / 2, y + pw / 2, w - pw, h - pw);
        Stroke(pw);
        return;
    }
    // Four edges that do not overlap, so a translucent colour blends once.
    Paint();
    // Top and bottom run the full width, and the sides fill only the height between them.
    cairo_rectangle(cr_, x, y, w, ph);
    cairo_rectangle(cr_, x, y + h - ph, w, ph);
    cairo_rectangle(cr_, x, y + ph, pw, h - 2 * ph);
    cairo_rectangle(cr_, x + w - pw, y + ph, pw, h - 2 * ph);
    cairo_fill(cr_);
}

void CairoGraphics::ClearRect(double x, double y, double w, double h) {
    if (!SaneBox(x, y, w, h)) return;
    cairo_save(cr_); // the source set here goes with the restore
    // SOURCE replaces the pixels rather than blending over them, which a transparent clear needs.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    if (opaque_)
        cairo_set_source_rgb(cr_, 1, 1, 1);
    else
        cairo_set_source_rgba(cr_, 0, 0, 0, 0);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Corner sizes are checked as well, since they feed the arc radii.
void CairoGraphics::FillRoundRect(double x, double y, double w, double h, double cw, double ch) {
    if (!SaneBox(x, y, w, h) || !Sane(cw) || !Sane(ch)) return;
    Paint();
    RoundRectPath(cr_, x, y, w, h, cw, ch);
    cairo_fill(cr_);
}

void CairoGraphics::DrawRoundRect(double x, double y, double w, double h, double cw, double ch) {
    const double p = PenWidth;
    if (!(p > 0) || !SaneBox(x, y, w, h) || !Sane(cw) || !Sane(ch)) return;
    // As in DrawRect, a pen this wide covers the whole shape.
    if (2 * p >= w || 2 * p >= h) {
        FillRoundRect(x, y, w, h, cw, ch);
        return;
    }
    // The pen runs inside the outline.
    RoundRectPath(cr_, x + p / 2, y + p / 2, w - p, h - p, cw - p, ch - p);
    Stroke(p);
}

void CairoGraphics::FillOval(double x, double y, double w, double h) {
    if (!SaneBox(x, y, w, h)) return;
    Paint();
    // A new sub-path keeps the oval from being joined to any current point.
    cairo_new_sub_path(cr_);
    EllipseArc(cr_, x, y, w, h, 0, 2 * M_PI, false);
    cairo_fill(cr_);
}

void CairoGraphics::DrawOval(double x, double y, double w, double h) {
    const double p = PenWidth;
    if (!(p > 0) || !SaneBox(x, y, w, h)) return;
    if (2 * p >= w || 2 * p >= h) {
        FillOval(x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr_);
    EllipseArc(cr_, x + p / 2, y + p / 2, w - p, h - p, 0, 2 * M_PI, false);
    Stroke(p);
}

void CairoGraphics::FillArc(double x, double y, double w, double h, double start, double sweep) {
    if (!SaneBox(x, y, w, h) || !Sane(start) || !Sane(sweep) || sweep == 0) return;
    Paint();
    // Starting at the centre and closing the path back to it makes a pie wedge rather than a
    // chord.
    cairo_move_to(cr_, x + w / 2, y + h / 2);
    ArcPath(cr_, x, y, w, h, start, sweep);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

void CairoGraphics::DrawArc(double x, double y, double w, double h, double start, double sweep) {
    const double p = PenWidth;
    if (!(p > 0) || !SaneBox(x, y, w, h) || !Sane(start) || !Sane(sweep) || sweep == 0) return;
    // The inset is held to half the box, so a thick pen cannot invert it.
    const double inset = std::min({p / 2, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    ArcPath(cr_, x + inset, y + inset, w - 2 * inset, h - 2 * inset, start, sweep);
    // Square caps would stretch the arc beyond its angles, so butt caps are used for this stroke
    // only and the default is set back afterwards.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); // an arc ends where its angle ends
    Stroke(p);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
}

void CairoGraphics::DrawLine(double x1, double y1, double x2, double y2) {
    if (!(PenWidth > 0) || !Sane(x1) || !Sane(y1) || !Sane(x2) || !Sane(y2)) return;
    // A level or upright line with square ends is exactly a rectangle, and filling one is
    // much quicker than stroking.
    if (x1 == x2 || y1 == y2) {
        // The rectangle covers the pen around both end points. For example, (2,5) to (10,5) with
        // pen 1 gives left 2, top 5, size 9 by 1.
        const double half = PenWidth / 2;
        const double left = std::min(x1, x2) + 0.5 - half, top = std::min(y1, y2) + 0.5 - half;
        Paint();
        cairo_rectangle(cr_, left, top, std::fabs(x2 - x1) + PenWidth, std::fabs(y2 - y1) + PenWidth);
        cairo_fill(cr_);
        return;
    }
    // Sloped lines are stroked on pixel centres, like polygons.
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
    Stroke(PenWidth);
}

void CairoGraphics::FillPolygon(const std::vector<PointD>& points) {
    // Fewer than three points enclose no area.
    if (points.size() < 3) return;
    Paint();
    PolygonPath(cr_, points);
    cairo_fill(cr_);
}

void CairoGraphics::DrawPolygon(const std::vector<PointD>& points) {
    // A polygon with one or two points is still stroked, as a dot or a line.
    if (points.empty() || !(PenWidth > 0)) return;
    PolygonPath(cr_, points);
    Stroke(PenWidth);
}

void CairoGraphics::SyncFont() {
    // Sizes that are zero, negative or not finite fall back to the default, and large ones are
    // capped at 10000.
    const double size =
        TextSize > 0 && std::isfinite(TextSize) ? std::min(TextSize, 10000.0) : kDefaultTextSize;
    // When nothing has changed, the layout and the metrics from the last call are kept.
    if (layout_ && size == fontSize_ && Bold == fontBold_ && Italic == fontItalic_ &&
        Underline == fontUnderline_ && TextFont == fontName_)
        return;
    // The layout is created on first use and kept until the destructor releases it.
    if (!layout_) layout_ = pango_cairo_create_layout(cr_);
    fontName_ = TextFont;
    fontSize_ = size;
    fontBold_ = Bold;
    fontItalic_ = Italic;
    fontUnderline_ = Underline;

    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FontFamilyFor(TextFont).c_str());
    // Sizes are pixels: the programs give them at 72 dots per inch.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_font_description_set_weight(d, Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, d);
    pango_font_description_free(d);

    // Underline is set as a layout attribute because a font description has none; an empty list
    // clears an earlier underline.
    PangoAttrList* attrs = pango_attr_list_new();
    if (Underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    // One line's height and baseline, from an empty line in this font.
    pango_layout_set_text(layout_, "", 0);
    // The layout now holds the empty text, so the cached measured text no longer matches it.
    holdsMeasured_ = false;
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    lineHeight_ = double(logical.height) / PANGO_SCALE;
    // The baseline is the distance from the top of the layout, which DrawUTF8 uses to place the
    // baseline at y.
    ascent_ = double(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
}

void CairoGraphics::SetLayoutText(std::string_view utf8, bool measuring) {
    // The layout keeps its lines until its text or font changes, so a text measured and
    // then drawn (as a centred one is) is laid out once. Only measured texts are kept for
    // the comparison: a text that is only drawn costs no copy.
    if (holdsMeasured_ && utf8 == measuredText_) return;
    holdsMeasured_ = measuring;
    if (measuring) measuredText_.assign(utf8);
    if (utf8.find('\0') == std::string_view::npos) {
        pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
        return;
    }
    // Pango takes a zero byte for the end of the text; draw what it would not see as blank.
    std::string copy(utf8);
    // Each zero byte becomes a space, so the text after it is still drawn.
    std::replace(copy.begin(), copy.end(), '\0', ' ');
    pango_layout_set_text(layout_, copy.data(), static_cast<int>(copy.size()));
}

double CairoGraphics::TextHeight() {
    SyncFont();
    return lineHeight_;
}

double CairoGraphics::TextAscent() {
    SyncFont();
    return ascent_;
}

double CairoGraphics::WidthUTF8(std::string_view utf8) {
    SyncFont();
    // An empty text measures 0 without changing the layout.
    if (utf8.empty()) return 0;
    SetLayoutText(utf8, true);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return double(logical.width) / PANGO_SCALE;
}

void CairoGraphics::DrawUTF8(std::string_view utf8, double x, double y) {
    if (utf8.empty() || !Sane(x) || !Sane(y)) return;
    SyncFont();
    SetLayoutText(utf8, false);
    Paint();
    // Pango draws from the layout's top-left corner, so the ascent is subtracted to put the
    // baseline on y.
    cairo_move_to(cr_, x, y - ascent_);
    pango_cairo_show_layout(cr_, layout_);
    // Drops the current point, so the next path does not start from where the text ended.
    cairo_new_path(cr_);
}

void CairoGraphics::DrawPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx,
                                double sy, double sw, double sh, double opacity) {
    if (!SaneBox(dx, dy, dw, dh) || !SaneBox(sx, sy, sw, sh) || !(opacity > 0)) return;
    // A picture without alpha that is marked Transparent 1 gets a copy in which white is
    // see-through.
    cairo_surface_t* source = PictureSurface(p, p.Transparent == 1 && !p.HasAlphaChannel());
    if (!source) return;
    // A part of the picture is cut out first, so scaling never blends in its neighbours.
    const bool whole = sx == 0 && sy == 0 && sw == p.Width() && sh == p.Height();
    if (!whole) {
        // The part's coordinates begin at 0, so the source offset is reset.
        cairo_surface_t* part = cairo_surface_create_for_rectangle(source, sx, sy, sw, sh);
        cairo_surface_destroy(source);
        source = part;
        sx = sy = 0;
    }
    // The restore also puts back the source that was set before, which keeps the colour Paint
    // cached valid.
    cairo_save(cr_);
    cairo_rectangle(cr_, dx, dy, dw, dh);
    cairo_clip(cr_);
    cairo_translate(cr_, dx, dy);
    // Maps source pixels onto the destination; for example dw 200 over sw 100 doubles each pixel.
    cairo_scale(cr_, dw / sw, dh / sh);
    cairo_set_source_surface(cr_, source, -sx, -sy);
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    // PAD repeats the edge pixels, so filtering at the borders does not fade into transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // A copy at the picture's own size and on whole pixels needs no filtering.
    const bool exact = dw == sw && dh == sh && dx == std::floor(dx) && dy == std::floor(dy);
    // Any scaling or fractional position uses smoothing.
    cairo_pattern_set_filter(pattern, exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    if (opacity >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
    // Releases the surface made by PictureSurface, or the part that replaced it.
    cairo_surface_destroy(source);
}

void CairoGraphics::ClipRect(double x, double y, double w, double h) {
    if (!std::isfinite(x + y + w + h)) return;
    // The origin is held at -kFar and the size between 0 and 2 kFar, so a negative size clips
    // everything away.
    cairo_rectangle(cr_, std::max(x, -kFar), std::max(y, -kFar), std::clamp(w, 0.0, 2 * kFar),
                    std::clamp(h, 0.0, 2 * kFar));
    cairo_clip(cr_);
}

void CairoGraphics::Scale(double sx, double sy) {
    // A zero factor would make cairo's matrix non-invertible and put the context into an error
    // state, so such calls are ignored.
    if (std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}

cairo_surface_t* PictureSurface(const Picture& p, bool transparentWhite) {
    if (!p.Data()) return nullptr;
    const cairo_format_t format = p.HasAlphaChannel() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // Without the white change, cairo draws straight from the picture's own pixels, so the surface
    // must not outlive the picture.
    if (!transparentWhite)
        return cairo_image_surface_create_for_data(const_cast<uint8_t*>(p.Data()), format, p.Width(),
                                                   p.Height(), p.Stride());
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.Width(), p.Height());
    // The surface is flushed before its pixels are written directly, and marked dirty after, as
    // cairo requires.
    cairo_surface_flush(copy);
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(copy));
    const int outStride = cairo_image_surface_get_stride(copy) / 4;
    const auto* in = reinterpret_cast<const uint32_t*>(p.Data());
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            // The alpha byte of ARGB32 is forced full. A pixel whose colour bytes are all full as
            // well is opaque white, and it becomes fully transparent.
            const uint32_t v = in[size_t(y) * p.Width() + x] | 0xFF000000u;
            out[size_t(y) * outStride + x] = v == 0xFFFFFFFFu ? 0u : v;
        }
    cairo_surface_mark_dirty(copy);
    return copy;
}

} // namespace fw::gtkb
