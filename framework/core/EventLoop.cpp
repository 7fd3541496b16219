/*
 * Drives GLib's default main context and keeps one process-wide quit flag and exit code that every
 * running loop, nested or not, checks. Each scheduled function is moved to the heap, attached to a
 * one-shot GLib source, run under Guarded, and freed by the source's destroy callback.
 */
#include "framework/core/EventLoop.h"
#include "framework/core/GLibLoader.h"
#include "framework/core/Guard.h"
#include "framework/core/LoopSources.h"

namespace fw {
namespace {
bool gQuit = false;
int gQuitCode = 0;

gboolean RunFunction(gpointer data) {
    auto* f = static_cast<std::function<void()>*>(data);
    // After a quit request, pending functions are dropped instead of run; G_SOURCE_REMOVE makes
    // each source fire once.
    if (!gQuit) Guarded(*f);
    return G_SOURCE_REMOVE;
}
void DeleteFunction(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}
} // namespace

void RunLoopUntil(const std::function<bool()>& done) {
    const GLibFunctions& glib = GLib();
    GMainContext* ctx = glib.main_context_default();
    while (!gQuit && !(done && done()))
        glib.main_context_iteration(ctx, TRUE);
}

void RequestQuit(int exitCode) {
    // Only the first request's code is kept: RequestQuit(0) followed by RequestQuit(2) still
    // leaves QuitCode() at 0.
    if (!gQuit) gQuitCode = exitCode;
    gQuit = true;
    // Before GLib is loaded no loop runs, and none waits to be woken.
    if (GLibLoaded()) GLib().main_context_wakeup(GLib().main_context_default());
}

bool QuitRequested() {
    return gQuit;
}
int QuitCode() {
    return gQuitCode;
}
void ResetQuitRequest() {
    gQuit = false;
    gQuitCode = 0;
}

void RunSoon(std::function<void()> f) {
    loopsources::AddIdle(G_PRIORITY_DEFAULT_IDLE, RunFunction, new std::function<void()>(std::move(f)),
                         DeleteFunction);
}

void RunLater(int milliseconds, std::function<void()> f) {
    loopsources::AddTimeout(G_PRIORITY_DEFAULT, milliseconds, RunFunction,
                            new std::function<void()>(std::move(f)), DeleteFunction);
}

} // namespace fw
