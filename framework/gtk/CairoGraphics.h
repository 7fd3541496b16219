#pragma once
// Graphics implemented with cairo and Pango. It draws into any cairo surface: a picture's
// pixels, a canvas's backing image, or a widget's drawing context.
#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"
#include <cairo.h>
#include <pango/pangocairo.h>
#include <string>

namespace fw::gtkb {

class CairoGraphics : public Graphics {
  public:
    // Draws into the surface (it keeps a reference), width by height pixels.
    CairoGraphics(cairo_surface_t* surface, int width, int height);
    // Draws through an existing context (it keeps a reference).
    CairoGraphics(cairo_t* cr, int width, int height);
    ~CairoGraphics() override;
    CairoGraphics(const CairoGraphics&) = delete;
    CairoGraphics& operator=(const CairoGraphics&) = delete;

    // The context, for drawing past this class; its source colour is set anew afterwards.
    cairo_t* Context() {
        sourceIsFore_ = false;
        return cr_;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void FillRect(double x, double y, double w, double h) override;
    void DrawRect(double x, double y, double w, double h) override;
    void ClearRect(double x, double y, double w, double h) override;
    void FillRoundRect(double x, double y, double w, double h, double cornerW, double cornerH) override;
    void DrawRoundRect(double x, double y, double w, double h, double cornerW, double cornerH) override;
    void FillOval(double x, double y, double w, double h) override;
    void DrawOval(double x, double y, double w, double h) override;
    void FillArc(double x, double y, double w, double h, double start, double sweep) override;
    void DrawArc(double x, double y, double w, double h, double start, double sweep) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void FillPolygon(const std::vector<PointD>& points) override;
    void DrawPolygon(const std::vector<PointD>& points) override;
    double TextHeight() override;
    double TextAscent() override;
    void DrawPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx, double sy,
                     double sw, double sh, double opacity = 1.0) override;
    using Graphics::DrawPicture;
    void ClipRect(double x, double y, double w, double h) override;
    void Save() override { cairo_save(cr_); }
    void Restore() override {
        cairo_restore(cr_);
        sourceIsFore_ = false; // the restored source may be another colour
    }
    void Translate(double dx, double dy) override { cairo_translate(cr_, dx, dy); }
    void Rotate(double radians) override { cairo_rotate(cr_, radians); }
    void Scale(double sx, double sy) override;
    void Flush() override { cairo_surface_flush(cairo_get_target(cr_)); }

  protected:
    void DrawUTF8(std::string_view utf8, double x, double y) override;
    double WidthUTF8(std::string_view utf8) override;

  private:
    void Init();
    void Paint(); // sets the fore colour as source
    void SyncFont();
    void SetLayoutText(std::string_view utf8, bool measuring);
    void Stroke(double width);

    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;       // a surface without alpha: clearing makes it white
    bool sourceIsFore_ = false; // the context's source is the colour source_
    Color source_;

    PangoLayout* layout_ = nullptr;
    // The text state the layout was last set up for.
    std::string fontName_;
    double fontSize_ = -1;
    bool fontBold_ = false, fontItalic_ = false, fontUnderline_ = false;
    double lineHeight_ = 0, ascent_ = 0;
    // The text last measured, as given (zero bytes included), and whether the layout still
    // holds it.
    std::string measuredText_;
    bool holdsMeasured_ = false;
};

// A new cairo surface over the picture's pixels (the caller destroys it); null for a
// picture without pixels. With transparentWhite, a copy in which white is transparent.
cairo_surface_t* PictureSurface(const Picture& p, bool transparentWhite = false);

} // namespace fw::gtkb
