/*
 * Keeps a picture's pixels in a vector of 32-bit premultiplied words whose size is checked by
 * Allocate before anything is stored. The Graphics surface is made on first request from the
 * loaded backend. Pixel, SetPixel and ToPNG flush that surface first, so they see the drawing done
 * through it. PNG decoding goes through the same backend, and pictures loaded as resources are
 * kept in one process-wide map by file name.
 */
#include "framework/core/Picture.h"
#include "framework/core/FolderItem.h"
#include "framework/core/GraphicsBackend.h"
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fw {
namespace {

constexpr uint32_t kTransparent = 0x00000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Largest side and area accepted (what cairo can draw, and at most 1 GiB of pixels), so a
// bad size gives an error instead of exhausting memory.
constexpr int64_t kMaxSide = 32767;
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// A function-local static, so the map exists from the first use; FromResource fills it and
// ForgetResources empties it.
std::map<std::string, PicturePtr>& Resources() {
    static std::map<std::string, PicturePtr> kept;
    return kept;
}

} // namespace

Picture::Picture(int64_t width, int64_t height) {
    Allocate(width, height, kTransparent);
}

Picture::Picture(int64_t width, int64_t height, int depth) : depth_(depth), alpha_(false) {
    Allocate(width, height, kWhite);
}

Picture::~Picture() = default;

void Picture::Allocate(int64_t width, int64_t height, uint32_t fill) {
    width = std::max<int64_t>(width, 0);
    height = std::max<int64_t>(height, 0);
    // Each side is capped first, so the product cannot overflow: 20000 by 20000 passes the side
    // test, but its 400,000,000 pixels exceed 2^28 and throw.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        throw std::length_error("A picture of " + std::to_string(width) + " by " + std::to_string(height) +
                                " pixels is too large.");
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    data_.assign(static_cast<size_t>(width_) * height_, fill);
}

fw::Graphics* Picture::Graphics() {
    // Made at most once; with no backend it stays null and is asked for again on the next call.
    if (!graphics_ && !data_.empty()) {
        if (GraphicsBackend* b = GraphicsLibrary()) graphics_ = b->ForPicture(*this);
    }
    return graphics_.get();
}

Color Picture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color{0, 0, 0, 0};
    if (graphics_) graphics_->Flush();
    uint32_t v = data_[static_cast<size_t>(y) * width_ + x];
    uint8_t a = alpha_ ? uint8_t(v >> 24) : 255;
    // Undoes premultiplication with rounding: with alpha 128 and a stored 64, (64*255+64)/128
    // gives 128.
    auto un = [a](uint32_t c) {
        return a == 0 ? uint8_t(0) : uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return Color{un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), a};
}

void Picture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (graphics_) graphics_->Flush();
    uint32_t a = alpha_ ? c.alpha : 255;
    // Premultiplies with rounding: 200 at alpha 128 gives 100; without an alpha channel a is 255
    // and each channel is kept as given.
    auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
    data_[static_cast<size_t>(y) * width_ + x] =
        (a << 24) | (pre(c.red) << 16) | (pre(c.green) << 8) | pre(c.blue);
}

std::string Picture::ToPNG() const {
    GraphicsBackend* b = GraphicsLibrary();
    if (!b || data_.empty()) return {};
    if (graphics_) graphics_->Flush();
    return b->EncodePNG(*this);
}

PicturePtr Picture::FromPNG(const std::string& bytes) {
    GraphicsBackend* b = GraphicsLibrary();
    return b ? b->DecodePNG(bytes) : nullptr;
}

PicturePtr Picture::FromResource(const Text& fileName) {
    std::string name = fileName.ToUTF8();
    // A resource is a file in the folder itself, never a path that leads out of it.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
    auto& kept = Resources();
    if (auto it = kept.find(name); it != kept.end()) return it->second;
    std::string exe = ExecutablePath().ToUTF8();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return nullptr;
    // For the executable /opt/App/App and logo.png this reads "/opt/App/App Resources/logo.png".
    std::string path = exe.substr(0, slash + 1) + exe.substr(slash + 1) + " Resources/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    PicturePtr p = FromPNG(bytes.str());
    // Only a decoded picture is kept, so a failed load is tried again.
    if (p) kept[name] = p;
    return p;
}

void Picture::ForgetResources() {
    Resources().clear();
}

} // namespace fw
