#pragma once
// A system library the executable calls into but does not name for the loader: it is opened the
// first time one of its functions is called, so a start that never calls it never maps it.
// The linker sends the executable's calls of each such function to a forwarder
// (--wrap=<function>), which looks the function up here once and calls it.
#include <atomic>

class OnDemandLibrary {
  public:
    explicit constexpr OnDemandLibrary(const char* soname) : soname_(soname) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // The address of one of its functions. The library is opened on the first call with its
    // symbols global, as when a program names it, so a module loaded later finds it too. When it
    // or the function is missing the program ends with a message: the caller cannot go on.
    void* Function(const char* name) const;

  private:
    const char* soname_;
    mutable std::atomic<void*> handle_{nullptr};
};

// Defines the forwarder of one function: `extern "C" Ret __wrap_<name>(Params...)`, hidden from
// the modules (they bind to the library itself), calling the library's function. Each forwarder
// looks its function up once. The source includes the library's header: a forwarder whose
// signature differs from the function's declaration there does not compile (the cast picks the
// declaration of exactly that type, and nothing else converts; it is not evaluated, so the
// function itself is not referred to).
#define ONDEMAND_FORWARDER(library, Ret, name, Params, ...)                                                  \
    static_assert(sizeof(static_cast<Ret(*) Params>(&::name)) != 0);                                         \
    extern "C" __attribute__((visibility("hidden"))) Ret __wrap_##name Params {                              \
        using Function = Ret(*) Params;                                                                      \
        static std::atomic<Function> bound{nullptr};                                                         \
        Function f = bound.load(std::memory_order_acquire);                                                  \
        if (!f) {                                                                                            \
            f = reinterpret_cast<Function>((library).Function(#name));                                       \
            bound.store(f, std::memory_order_release);                                                       \
        }                                                                                                    \
        return f(__VA_ARGS__);                                                                               \
    }
