#include "framework/core/ClipboardSource.h"
#include "framework/core/ClipboardReader.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/GLibLoader.h"
#include "framework/core/LightX11Module.h"
#include <algorithm>
#include <chrono>
#include <new>

namespace fw::clipsource {
namespace {

const FwClipboardReaderTable* LightReader() {
    static const FwClipboardReaderTable* table = []() -> const FwClipboardReaderTable* {
        auto entry = reinterpret_cast<FwClipboardReaderEntry>(LightX11Entry("fw_x11clip_entry"));
        const FwClipboardReaderTable* t = entry ? entry() : nullptr;
        return t && t->version >= 8 && t->available() ? t : nullptr;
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
std::optional<std::string> Bounded(Look& look, std::optional<std::string> data) {
    if (data && data->size() > look.maxBytes) {
        look.incomplete = true;
        return std::nullopt;
    }
    return data;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time left to the look's reads (negative: no budget; each read a second); 0 when spent.
long TimeLeft(Look& look) {
    if (look.budgetMs < 0) return -1;
    const int64_t now = NowMs();
    if (!look.deadlineMs) look.deadlineMs = now + look.budgetMs;
    return long(std::max<int64_t>(0, look.deadlineMs - now));
}

// Set once the event loop watches the reader's connection: only then can a drain be under way.
guint gWatch = 0;

// A transfer given up after it started is drained from the event loop, whatever made the reader
// give it up (memory running out included): the reader asks for its pieces and drops them, so that
// an owner that serves one reader at a time is freed for the others. Called after every read, as
// one rule: a read that left nothing to drain costs nothing more than the watch.
void WatchForDraining() {
    if (gWatch) return;
    const int fd = LightReader()->connection_fd();
    if (fd < 0) return;
    gWatch = GLib().unix_fd_add(
        fd, G_IO_IN,
        [](gint, GIOCondition, gpointer) -> gboolean {
            LightReader()->drain();
            return G_SOURCE_CONTINUE;
        },
        nullptr);
}

// The clipboard's ownership before the look's first read of this program's own content, noted
// once.
void NoteFirstRead(Look& look) {
    if (look.budgetMs >= 0 && !look.ownership && LightReader()) NoteOwnership(look);
}

// The ownership a read asked the owner under: the look's, unless an earlier read asked under
// another.
void NoteRead(Look& look) {
    if (look.budgetMs < 0) return;
    const unsigned long asked = LightReader()->read_ownership();
    if (!look.ownership)
        look.ownership = asked;
    else if (*look.ownership != asked)
        look.mixed = true;
}

struct CheckContext {
    const HeadCheck* check;
};

int CallCheck(const char* head, size_t length, void* context) {
    const auto* c = static_cast<CheckContext*>(context);
    return (*c->check)(std::string_view(head, length)) ? 1 : 0;
}

// Reads through the light reader into out, once per target in a look; the FW_CLIP_ status
// says why nothing came.
int LightRead(Look& look, const std::string& target, std::optional<std::string>& out,
              const HeadCheck& check = {}, bool handOver = false) {
    out.reset();
    if (look.handedOver.count(target)) {
        look.incomplete = true;
        return FW_CLIP_OWNER_STALLED;
    }
    if (auto it = look.found.find(target); look.budgetMs >= 0 && it != look.found.end()) {
        out = it->second;
        return out ? FW_CLIP_READ : FW_CLIP_NONE;
    }
    const long left = TimeLeft(look);
    if (look.ownerStalled || left == 0) {
        look.ownerStalled = true;
        look.incomplete = true;
        return FW_CLIP_OWNER_STALLED;
    }
    char* data = nullptr;
    size_t length = 0;
    CheckContext context{&check};
    const int status = LightReader()->read(target.c_str(), look.maxBytes, left, check ? CallCheck : nullptr,
                                           check ? &context : nullptr, &data, &length);
    NoteRead(look);
    WatchForDraining();
    if (status == FW_CLIP_OWNER_STALLED || status == FW_CLIP_CUT) look.ownerStalled = true;
    if (status != FW_CLIP_READ && status != FW_CLIP_NONE) look.incomplete = true;
    if (status == FW_CLIP_NO_MEMORY) look.ownerStalled = true;
    if (status == FW_CLIP_READ) {
        try {
            out.emplace(data, length);
        } catch (const std::bad_alloc&) {
            LightReader()->release(data);
            look.incomplete = look.ownerStalled = true;
            throw;
        }
        LightReader()->release(data);
        look.maxBytes -= std::min(look.maxBytes, length);
        // The look's time earns what the read earned by its bytes.
        if (look.deadlineMs) look.deadlineMs += FwClipboardEarnedMs(length);
    }
    if (look.budgetMs >= 0 && handOver && out)
        look.handedOver.insert(target);
    else if (look.budgetMs >= 0)
        look.found[target] = out;
    // Content that memory could not hold is no content that the owner lacks: the caller learns
    // of it as of any allocation that fails.
    if (status == FW_CLIP_NO_MEMORY) throw std::bad_alloc();
    return status;
}

std::vector<std::string> LightTargets(Look& look) {
    if (look.targets && look.budgetMs >= 0) return *look.targets;
    std::vector<std::string> out;
    const long left = TimeLeft(look);
    if (look.ownerStalled || left == 0) {
        look.ownerStalled = true;
        look.incomplete = true;
        return out;
    }
    char* names = nullptr;
    size_t length = 0;
    const int status = LightReader()->targets(left, &names, &length);
    NoteRead(look);
    WatchForDraining();
    if (status == FW_CLIP_NO_MEMORY) {
        look.incomplete = look.ownerStalled = true;
        throw std::bad_alloc();
    }
    if (status == FW_CLIP_OWNER_STALLED) look.ownerStalled = true;
    if (status != FW_CLIP_READ && status != FW_CLIP_NONE) look.incomplete = true;
    if (status != FW_CLIP_READ) {
        // Asked once: an owner that lists nothing is still asked for each target in turn.
        look.targets = out;
        return out;
    }
    for (size_t i = 0; i < length;) {
        std::string name(names + i);
        i += name.size() + 1;
        out.push_back(std::move(name));
    }
    LightReader()->release(names);
    look.targets = out;
    return out;
}

// True unless the owner listed its targets and the target is not among them.
bool MayOffer(const Look& look, const std::string& target) {
    if (look.budgetMs < 0 || !look.targets || look.targets->empty()) return true;
    for (const auto& t : *look.targets)
        if (t == target) return true;
    return false;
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
    if (auto* d = Own()) {
        NoteFirstRead(look);
        return d->ClipboardTargets();
    }
    if (LightReader()) return LightTargets(look);
    auto* d = LastResort();
    return d ? d->ClipboardTargets() : std::vector<std::string>();
}

std::optional<std::string> Data(Look& look, const std::string& target) {
    if (auto* d = Own()) {
        NoteFirstRead(look);
        return Bounded(look, d->ClipboardData(target));
    }
    if (LightReader()) {
        std::optional<std::string> out;
        if (MayOffer(look, target)) LightRead(look, target, out);
        return out;
    }
    auto* d = LastResort();
    return d ? Bounded(look, d->ClipboardData(target)) : std::nullopt;
}

// The text targets are asked in turn, those the owner lists (all, when it lists none), as long
// as the owner has no text under them: a text too large under one is not asked for under
// another.
std::optional<std::string> Text(Look& look, const HeadCheck& check, bool handOver) {
    if (auto* d = Own()) {
        NoteFirstRead(look);
        return Bounded(look, d->ClipboardText());
    }
    if (LightReader()) {
        std::optional<std::string> text;
        for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
            if (!MayOffer(look, target)) continue;
            const int status = LightRead(look, target, text, check, handOver);
            if (status != FW_CLIP_NONE && status != FW_CLIP_NOT_BYTES) return text;
        }
        if (MayOffer(look, "STRING") && LightRead(look, "STRING", text, check, handOver) == FW_CLIP_READ)
            return Latin1ToUTF8(*text); // read within the bound; its UTF-8 form may be longer
        return std::nullopt;
    }
    auto* d = LastResort();
    return d ? Bounded(look, d->ClipboardText()) : std::nullopt;
}

// The one rule of placing content built from a look: the clipboard's ownership is the one the
// look's reads asked under. A clipboard that nobody owns now holds no newer copy. The time given
// is the start of the ownership judged here, so the display server refuses the take when anybody
// took the clipboard after the judgement too: the server keeps the rule up to the take itself.
std::optional<unsigned long> TakeTime(const Look& look) {
    if (!look.ownership || !LightReader()) return 0UL;
    if (look.mixed) return std::nullopt;
    unsigned long owner = 0, time = 0;
    const unsigned long now = LightReader()->ownership(&owner, &time);
    if (owner != 0 && now != *look.ownership) return std::nullopt;
    return time;
}

namespace {
// The ownership under which the display server last refused a take: one owner's claim on it.
std::optional<unsigned long> gRefused;
} // namespace

void NoteRefused(const Look& look) {
    if (look.ownership && !look.mixed) gRefused = look.ownership;
}

bool RefusedBefore(const Look& look) {
    return look.ownership && !look.mixed && gRefused == look.ownership;
}

void NoteOwnership(Look& look) {
    if (look.budgetMs < 0 || !LightReader()) return;
    unsigned long owner = 0, time = 0;
    look.ownership = LightReader()->ownership(&owner, &time);
}

void HandOverDraining(long waitMs) {
    if (!gWatch) return;
    LightReader()->hand_over_drain(waitMs);
    if (LightReader()->connection_fd() >= 0) return;
    GLib().source_remove(gWatch); // the descriptor is closed
    gWatch = 0;
}

} // namespace fw::clipsource
