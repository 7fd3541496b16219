#pragma once
// The main loop's idle and timeout sources. A source added before GLib is loaded waits here
// with its due time, and goes to GLib's loop when GLib is loaded (at the latest when the loop
// first runs), in the order the sources were added: a program that ends before its loop runs
// never loads GLib. A source's number stays valid across that move.
namespace fw {
struct GLibFunctions;
}

namespace fw::loopsources {

// GLib's callback types (GSourceFunc, GDestroyNotify): a source's function returns nonzero
// to run again.
using SourceFunction = int (*)(void* data);
using DestroyFunction = void (*)(void* data);

// Like g_idle_add_full and g_timeout_add_full (GLib's priorities, lower runs first): fn runs
// on the main loop until it returns 0 or the source is removed; destroy(data) runs then.
// Returns the source's number.
unsigned AddIdle(int priority, SourceFunction fn, void* data, DestroyFunction destroy);
unsigned AddTimeout(int priority, int milliseconds, SourceFunction fn, void* data, DestroyFunction destroy);
// Removes a source that has not ended; a number that is not (or no longer) a source's does nothing,
// also when another thread removes a source as it ends on the loop. Any thread may add and remove.
void Remove(unsigned id);
// Moves the waiting sources to GLib's loop; later ones go there at once. Called once, by the
// loader, when GLib is loaded.
void AttachWaiting(const GLibFunctions& glib);

} // namespace fw::loopsources
