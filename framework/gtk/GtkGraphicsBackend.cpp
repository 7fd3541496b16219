// The drawing entry of the toolkit library: cairo and Pango without the display.
#include "framework/core/GraphicsBackend.h"
#include "framework/gtk/CairoGraphics.h"
#include <algorithm>
#include <stdexcept>

namespace fw::gtkb {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct ByteReader {
    const std::string& bytes;
    size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    // Refuses a read that would run past the end. The subtraction cannot wrap because `at` only
    // grows after this check passes: with 30 bytes, `at` at 24 and a request for 8, only 6 remain,
    // so the read fails.
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(r->bytes.data() + r->at, length, data);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

class CairoGraphicsBackend : public GraphicsBackend {
  public:
    // Gives nullptr when the picture has no surface; otherwise the Graphics draws straight into
    // the picture's own pixels.
    std::unique_ptr<Graphics> ForPicture(Picture& p) override {
        cairo_surface_t* surface = PictureSurface(p);
        if (!surface) return nullptr;
        auto g = std::make_unique<CairoGraphics>(surface, p.Width(), p.Height());
        cairo_surface_destroy(surface); // the context keeps its own reference
        return g;
    }

    std::string EncodePNG(const Picture& p) override {
        std::string out;
        cairo_surface_t* surface = PictureSurface(p);
        if (!surface) return out;
        // A failed write leaves no partial output, so an empty string is the only sign of failure.
        if (cairo_surface_write_to_png_stream(surface, AppendBytes, &out) != CAIRO_STATUS_SUCCESS)
            out.clear();
        cairo_surface_destroy(surface);
        return out;
    }

    PicturePtr DecodePNG(const std::string& bytes) override {
        static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
        // 24 bytes covers the signature and the first chunk's length and type, which puts the
        // big-endian width at offset 16 and the height at 20.
        if (bytes.size() < 24 || bytes.compare(0, kSignature.size(), kSignature) != 0) return nullptr;
        // The size from the header comes first, so a picture too large for a Picture is
        // refused before the decoder allocates it.
        auto word = [&bytes](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
            return v;
        };
        PicturePtr result;
        try {
            // A size that Make refuses with std::length_error ends the decode with nullptr before
            // any pixels are read.
            result = Picture::Make(word(16), word(20));
        } catch (const std::length_error&) {
            return nullptr;
        }
        ByteReader reader{bytes};
        cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
        // Cairo reports a failed read as the status of the surface it returns, so that surface is
        // destroyed on every path. A decoded size that differs from the header's also gives
        // nullptr.
        const bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
                        cairo_image_surface_get_width(png) == result->Width() &&
                        cairo_image_surface_get_height(png) == result->Height();
        if (ok) {
            // Painted rather than copied, so every pixel format cairo reads ends up ARGB.
            cairo_surface_t* target = PictureSurface(*result);
            cairo_t* cr = cairo_create(target);
            // SOURCE replaces the target's pixels instead of blending over them.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, png, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(target);
            cairo_surface_destroy(target);
        }
        cairo_surface_destroy(png);
        return ok ? result : nullptr;
    }
};

} // namespace
} // namespace fw::gtkb

// Every call returns the same function-local instance, built on the first call; the caller does
// not own it.
extern "C" __attribute__((visibility("default"))) fw::GraphicsBackend* fw_graphics_backend_create() {
    static fw::gtkb::CairoGraphicsBackend backend;
    return &backend;
}
