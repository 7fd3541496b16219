#include "framework/core/LoopSources.h"

#include "framework/core/GLibLoader.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace fw::loopsources {
namespace {

struct Source {
    unsigned id = 0;
    int priority = 0;
    bool timeout = false;
    guint intervalMs = 0;
    gint64 dueUs = 0; // a timeout's first due time on the monotonic clock
    GSourceFunc fn = nullptr;
    gpointer data = nullptr;
    GDestroyNotify destroy = nullptr;
    // GLib's source, null while it waits for GLib. GLib keeps it until it has released it
    // (Release), so it is valid while this entry is in the registry.
    GSource* attached = nullptr;
    bool removed = false;
};

struct Registry {
    std::mutex mutex;
    const GLibFunctions* glib = nullptr; // set once GLib is loaded
    std::unordered_map<unsigned, std::unique_ptr<Source>> sources;
    // Numbers of the sources that wait, in the order added; one removed meanwhile is no longer
    // in `sources` and is skipped.
    std::vector<unsigned> waiting;
    unsigned lastId = 0;
};

// Never destroyed: timers of static objects remove their sources while the program ends.
Registry& Sources() {
    static auto* registry = new Registry;
    return *registry;
}

// The clock GLib's timeouts count on (g_get_monotonic_time), in microseconds.
gint64 NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<gint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

gboolean Dispatch(gpointer data) {
    const auto* source = static_cast<Source*>(data);
    return source->fn(source->data);
}

// GLib is done with the source (it ended or was removed, and is not running).
void Release(gpointer data) {
    Registry& r = Sources();
    GDestroyNotify destroy = nullptr;
    gpointer userData = nullptr;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto* source = static_cast<Source*>(data);
        destroy = source->destroy;
        userData = source->data;
        r.sources.erase(source->id);
    }
    if (destroy) destroy(userData);
}

// A waiting timeout keeps its first due time; after that it repeats by its interval as usual.
void Attach(const GLibFunctions& glib, Source& s, bool waited) {
    GSource* source = s.timeout ? glib.timeout_source_new(s.intervalMs) : glib.idle_source_new();
    glib.source_set_priority(source, s.priority);
    if (s.timeout && waited) glib.source_set_ready_time(source, s.dueUs);
    glib.source_set_callback(source, Dispatch, &s, Release);
    s.attached = source;
    glib.source_attach(source, nullptr);
    glib.source_unref(source);
}

// Notes a waiting source; the numbers of removed ones go when they are most of the list.
void Wait(Registry& r, unsigned id) {
    if (r.waiting.size() >= 64 && r.waiting.size() > 2 * r.sources.size())
        std::erase_if(r.waiting, [&](unsigned waiting) { return !r.sources.count(waiting); });
    r.waiting.push_back(id);
}

unsigned Add(std::unique_ptr<Source> source) {
    Registry& r = Sources();
    std::lock_guard<std::mutex> lock(r.mutex);
    do {
        ++r.lastId;
    } while (r.lastId == 0 || r.sources.count(r.lastId));
    source->id = r.lastId;
    Source& s = *source;
    r.sources.emplace(s.id, std::move(source));
    if (r.glib)
        Attach(*r.glib, s, false);
    else
        Wait(r, s.id);
    return s.id;
}

} // namespace

unsigned AddIdle(int priority, SourceFunction fn, void* data, DestroyFunction destroy) {
    auto s = std::make_unique<Source>();
    s->priority = priority;
    s->fn = fn;
    s->data = data;
    s->destroy = destroy;
    return Add(std::move(s));
}

unsigned AddTimeout(int priority, int milliseconds, SourceFunction fn, void* data, DestroyFunction destroy) {
    auto s = std::make_unique<Source>();
    s->priority = priority;
    s->timeout = true;
    s->intervalMs = static_cast<guint>(std::max(milliseconds, 0));
    s->dueUs = NowUs() + static_cast<gint64>(s->intervalMs) * 1000;
    s->fn = fn;
    s->data = data;
    s->destroy = destroy;
    return Add(std::move(s));
}

void Remove(unsigned id) {
    Registry& r = Sources();
    std::unique_lock<std::mutex> lock(r.mutex);
    auto it = r.sources.find(id);
    if (it == r.sources.end() || it->second->removed) return;
    Source& s = *it->second;
    if (s.attached) {
        // GLib releases it (Release), at once or after its callback returns when it is running.
        // The source is held, not looked up by GLib's number afterwards: when it ends on the
        // loop's thread meanwhile, destroying it again does nothing.
        s.removed = true;
        const GLibFunctions& glib = *r.glib;
        GSource* source = glib.source_ref(s.attached);
        lock.unlock();
        glib.source_destroy(source);
        glib.source_unref(source);
        return;
    }
    const GDestroyNotify destroy = s.destroy;
    const gpointer data = s.data;
    r.sources.erase(it);
    lock.unlock();
    if (destroy) destroy(data);
}

void AttachWaiting(const GLibFunctions& glib) {
    Registry& r = Sources();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.glib = &glib;
    for (unsigned id : r.waiting) {
        auto it = r.sources.find(id);
        if (it != r.sources.end() && !it->second->attached) Attach(glib, *it->second, true);
    }
    r.waiting.clear();
}

} // namespace fw::loopsources
