#pragma once
// A picture: pixels in memory, with a Graphics to draw into it. No display is needed.
// Pixels are stored as 32-bit native-endian words, alpha in the top byte, colours
// premultiplied by alpha (a picture without alpha channel keeps alpha 255).
#include "framework/core/Color.h"
#include "framework/core/Graphics.h"
#include "framework/core/Text.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture {
  public:
    // A picture with an alpha channel, fully transparent at first.
    Picture(int64_t width, int64_t height);
    // A picture of the given depth without alpha channel, white at first. Every depth
    // stores 32 bits a pixel.
    Picture(int64_t width, int64_t height, int depth);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static PicturePtr Make(int64_t width, int64_t height) { return std::make_shared<Picture>(width, height); }
    static PicturePtr Make(int64_t width, int64_t height, int depth) {
        return std::make_shared<Picture>(width, height, depth);
    }

    // Sizes below 0 count as 0; a picture of width or height 0 has no pixels and draws
    // nothing. A side above 32767 pixels or more than 2^28 pixels in all throws
    // std::length_error.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    bool HasAlphaChannel() const { return alpha_; }

    // 1: white pixels are left out when a picture without alpha channel is drawn.
    int Transparent = 0;
    // Pixels per inch; a pixmap shape draws the picture at Width * 72 / HorizontalResolution.
    double HorizontalResolution = 72;
    double VerticalResolution = 72;

    // Its drawing surface; null when the drawing library cannot be loaded or the picture
    // has no pixels.
    fw::Graphics* Graphics();

    // Pixel access; outside the picture reads give transparent black.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Raw pixels for the drawing backend: Height rows of Stride bytes.
    uint8_t* Data() { return data_.empty() ? nullptr : reinterpret_cast<uint8_t*>(data_.data()); }
    const uint8_t* Data() const {
        return data_.empty() ? nullptr : reinterpret_cast<const uint8_t*>(data_.data());
    }
    int Stride() const { return width_ * 4; }
    // Counts changes that a holder marks with Touch, so a backend can tell a drawn-into
    // picture from the copy it keeps (a canvas's screen image, for one).
    uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }

    // PNG bytes: the picture encoded, or empty when it has no pixels or no encoder is
    // available. FromPNG gives null for bytes that are not a PNG image; the picture it
    // gives has an alpha channel.
    std::string ToPNG() const;
    static PicturePtr FromPNG(const std::string& bytes);

    // A PNG from the program's resources folder "<Program> Resources" beside the
    // executable, by file name. A loaded picture is kept and handed out again; a failed
    // load gives null and is tried again on the next call.
    static PicturePtr FromResource(const Text& fileName);
    // Forgets kept resource pictures (tests).
    static void ForgetResources();

  private:
    void Allocate(int64_t width, int64_t height, uint32_t fill);

    int width_ = 0, height_ = 0, depth_ = 32;
    bool alpha_ = true;
    std::vector<uint32_t> data_;
    uint64_t revision_ = 0;
    std::unique_ptr<fw::Graphics> graphics_;
};

} // namespace fw
