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
        return t && t->version >= 2 && t->available() ? t : nullptr;
    }();
    return table;
}

// The toolkit answers for the content this program owns (from memory, without asking the
// display server to pass it round), and for every read where the light reader cannot serve.
DisplayBackend* Own() {
    auto* d = DisplayIfOpen();
    return d && d->OwnsClipboard() ? d : nullptr;
}

DisplayBackend* LastResort() {
    return LightReader() ? nullptr : Display();
}

// Content over the look's bound is passed over, wherever it came from.
std::optional<std::string> Bounded(const Look& look, std::optional<std::string> data) {
    if (data && data->size() > look.maxBytes) return std::nullopt;
    return data;
}

// Reads through the light reader into out; the FW_CLIP_ status says why nothing came.
int LightRead(Look& look, const std::string& target, std::optional<std::string>& out) {
    out.reset();
    if (look.ownerStalled) return FW_CLIP_OWNER_STALLED;
    char* data = nullptr;
    size_t length = 0;
    const int status = LightReader()->read(target.c_str(), look.maxBytes, &data, &length);
    if (status == FW_CLIP_OWNER_STALLED) look.ownerStalled = true;
    if (status != FW_CLIP_READ) return status;
    out.emplace(data, length);
    LightReader()->release(data);
    return status;
}

std::vector<std::string> LightTargets(Look& look) {
    std::vector<std::string> out;
    if (look.ownerStalled) return out;
    char* names = nullptr;
    size_t length = 0;
    const int status = LightReader()->targets(&names, &length);
    if (status == FW_CLIP_OWNER_STALLED) look.ownerStalled = true;
    if (status != FW_CLIP_READ) return out;
    for (size_t i = 0; i < length;) {
        std::string name(names + i);
        i += name.size() + 1;
        out.push_back(std::move(name));
    }
    LightReader()->release(names);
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

std::vector<std::string> Targets(Look& look) {
    if (auto* d = Own()) return d->ClipboardTargets();
    if (LightReader()) return LightTargets(look);
    auto* d = LastResort();
    return d ? d->ClipboardTargets() : std::vector<std::string>();
}

std::optional<std::string> Data(Look& look, const std::string& target) {
    if (auto* d = Own()) return Bounded(look, d->ClipboardData(target));
    if (LightReader()) {
        std::optional<std::string> out;
        LightRead(look, target, out);
        return out;
    }
    auto* d = LastResort();
    return d ? Bounded(look, d->ClipboardData(target)) : std::nullopt;
}

// The text targets are asked in turn, as long as the owner has nothing under them: a text
// too large under one is not asked for under another.
std::optional<std::string> Text(Look& look) {
    if (auto* d = Own()) return Bounded(look, d->ClipboardText());
    if (LightReader()) {
        std::optional<std::string> text;
        for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8"})
            if (LightRead(look, target, text) != FW_CLIP_NONE) return text;
        if (LightRead(look, "STRING", text) == FW_CLIP_READ) return Bounded(look, Latin1ToUTF8(*text));
        return std::nullopt;
    }
    auto* d = LastResort();
    return d ? Bounded(look, d->ClipboardText()) : std::nullopt;
}

} // namespace fw::clipsource
