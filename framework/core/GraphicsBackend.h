#pragma once
// The drawing side of the GTK backend library: cairo and Pango. Loading it opens no
// display, so pictures can be drawn and encoded by programs and tests without one.
#include "framework/core/Graphics.h"
#include "framework/core/Picture.h"
#include <memory>
#include <string>

namespace fw {

class GraphicsBackend {
  public:
    virtual ~GraphicsBackend() = default;
    // A Graphics that draws into the picture's pixels.
    virtual std::unique_ptr<Graphics> ForPicture(Picture& p) = 0;
    virtual std::string EncodePNG(const Picture& p) = 0;
    // Null for bytes that are not a PNG image.
    virtual PicturePtr DecodePNG(const std::string& bytes) = 0;
};

// The backend, loaded on the first call; null when the library cannot be loaded.
GraphicsBackend* GraphicsLibrary();

} // namespace fw

extern "C" {
typedef fw::GraphicsBackend* (*FwGraphicsEntry)(void);
}
