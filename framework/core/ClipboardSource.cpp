#include "framework/core/ClipboardSource.h"
#include "framework/core/ClipboardReader.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/Plugins.h"
#include <cstdlib>
#include <dlfcn.h>

namespace fw::clipsource {
namespace {

const FwClipboardReaderTable* LightReader() {
    static const FwClipboardReaderTable* table = []() -> const FwClipboardReaderTable* {
        const char* x11 = std::getenv("DISPLAY");
        if (!x11 || !*x11) return nullptr;
        void* module = LoadLibraryModule("fwx11clip");
        if (!module) return nullptr;
        auto entry = reinterpret_cast<FwClipboardReaderEntry>(dlsym(module, "fw_x11clip_entry"));
        const FwClipboardReaderTable* t = entry ? entry() : nullptr;
        return t && t->version >= 1 && t->available() ? t : nullptr;
    }();
    return table;
}

// The light reader serves only while the toolkit is not loaded: once the program may own
// the clipboard itself, the toolkit must answer (it serves its own content).
const FwClipboardReaderTable* Light() {
    return DisplayIfOpen() ? nullptr : LightReader();
}

std::optional<std::string> LightRead(const FwClipboardReaderTable* t, const std::string& target) {
    char* data = nullptr;
    size_t length = 0;
    if (!t->read(target.c_str(), &data, &length)) return std::nullopt;
    std::string out(data, length);
    t->release(data);
    return out;
}

// Latin-1 bytes (the X11 STRING type) as UTF-8.
std::string Latin1ToUTF8(const std::string& in) {
    std::string out;
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::vector<std::string> Targets() {
    if (auto* t = Light()) {
        char* names = nullptr;
        size_t length = 0;
        std::vector<std::string> out;
        if (t->targets(&names, &length) != 0) return out;
        for (size_t i = 0; i < length;) {
            std::string name(names + i);
            i += name.size() + 1;
            out.push_back(std::move(name));
        }
        t->release(names);
        return out;
    }
    auto* d = Display();
    return d ? d->ClipboardTargets() : std::vector<std::string>();
}

std::optional<std::string> Data(const std::string& target) {
    if (auto* t = Light()) return LightRead(t, target);
    auto* d = Display();
    return d ? d->ClipboardData(target) : std::nullopt;
}

std::optional<std::string> Text() {
    if (auto* t = Light()) {
        for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8"})
            if (auto s = LightRead(t, target)) return s;
        if (auto s = LightRead(t, "STRING")) return Latin1ToUTF8(*s);
        return std::nullopt;
    }
    auto* d = Display();
    return d ? d->ClipboardText() : std::nullopt;
}

} // namespace fw::clipsource
