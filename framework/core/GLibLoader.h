#pragma once
// GLib, loaded the first time the core needs it (its loop, a module, spawning, checksums; timers
// and idle tasks wait for the loop without it): a program that answers and ends before then
// never pays for loading it. The library is opened by its soname, so it is the same copy that
// the toolkit and the modules use.
#include <glib-unix.h>
#include <glib.h>

namespace fw {

// The GLib functions the core calls, each under its name without the "g_" prefix.
#define FW_GLIB_FUNCTIONS(X)                                                                                 \
    X(main_context_default)                                                                                  \
    X(main_context_iteration)                                                                                \
    X(main_context_wakeup)                                                                                   \
    X(idle_source_new)                                                                                       \
    X(timeout_source_new)                                                                                    \
    X(source_set_priority)                                                                                   \
    X(source_set_ready_time)                                                                                 \
    X(source_set_callback)                                                                                   \
    X(source_attach)                                                                                         \
    X(source_ref)                                                                                            \
    X(source_unref)                                                                                          \
    X(source_destroy)                                                                                        \
    X(source_remove)                                                                                         \
    X(unix_fd_add)                                                                                           \
    X(child_watch_add)                                                                                       \
    X(spawn_async)                                                                                           \
    X(spawn_close_pid)                                                                                       \
    X(spawn_error_quark)                                                                                     \
    X(error_free)                                                                                            \
    X(shell_parse_argv)                                                                                      \
    X(strfreev)                                                                                              \
    X(hmac_new)                                                                                              \
    X(hmac_update)                                                                                           \
    X(hmac_get_digest)                                                                                       \
    X(hmac_unref)                                                                                            \
    X(get_user_special_dir)

struct GLibFunctions {
#define FW_GLIB_MEMBER(name) decltype(&g_##name) name = nullptr;
    FW_GLIB_FUNCTIONS(FW_GLIB_MEMBER)
#undef FW_GLIB_MEMBER
};

// The functions, GLib loaded on the first call. When it cannot be loaded, the program ends
// with a message that says so (it cannot run its loop without it).
const GLibFunctions& GLib();
// Whether GLib has been loaded (nothing is loaded to answer).
bool GLibLoaded();

} // namespace fw
