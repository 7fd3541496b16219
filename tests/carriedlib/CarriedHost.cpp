// Linked as the runtime is: checks, in the order given on its command line, that exceptions
// cross between it and a module bound to it both ways, that the module's maths and standard
// output work, and that the process maps one unwinder and one maths library, and neither before
// their first use. Prints each failed check; ends with 1 when one failed.
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unwind.h>
#include <vector>

namespace {

// Holds the count of failed checks, which is main's exit status; a forked child starts from the
// parent's count at the fork.
int gFailures = 0;

// Records a failure without stopping, so one run reports every failed check; messages go to
// standard error, which InChild captures in its children.
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++gFailures;
    }
}

// How many mappings of distinct files whose name holds `name` the process has.
int MappedCopies(const char* name) {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        // A line that maps a file ends with its path, the only part starting with '/'. A library
        // mapped in several segments (for example four lines for libm.so.6) counts once, because
        // the path is kept only the first time it is seen.
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file.find(name) == std::string::npos) continue;
        bool seen = false;
        for (const auto& f : files)
            seen = seen || f == file;
        if (!seen) files.push_back(file);
    }
    return static_cast<int>(files.size());
}

// Each name is matched as a substring of the mapped paths, so any versioned file of the unwinder
// or the maths library counts.
void CheckStartMapsNeither() {
    Check(MappedCopies("libgcc_s.so") == 0, "the unwinder is not mapped before the first exception");
    Check(MappedCopies("libm.so") == 0, "the maths library is not mapped before the first maths call");
}

void CheckOneUnwinder() {
    Check(MappedCopies("libgcc_s.so") == 1, "one unwinder is mapped");
    // The program exports no unwinder of its own: the name resolves to the shared one.
    Dl_info info{};
    // RTLD_DEFAULT finds the first definition in the global lookup order, and dladdr names the
    // file holding that address, so a copy linked into the program itself would fail the match.
    void* raise = dlsym(RTLD_DEFAULT, "_Unwind_RaiseException");
    Check(raise && dladdr(raise, &info) && info.dli_fname && std::strstr(info.dli_fname, "libgcc_s.so"),
          "_Unwind_RaiseException resolves to libgcc_s");
}

void CheckOwnException() {
    std::string caught;
    try {
        throw std::runtime_error("own");
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    Check(caught == "own", "the program catches its own exception");
}

void CheckOwnMaths() {
    // volatile keeps the compiler from folding these calls to constants, so the maths library is
    // really called and therefore mapped.
    volatile double half = 0.5, minusOneHalf = -1.5, twoHalf = 2.5;
    Check(std::sin(half) == 0x1.eaee8744b05fp-2, "sin(0.5)");
    Check(std::floor(minusOneHalf) == -2.0, "floor(-1.5)");
    Check(std::lround(twoHalf) == 3, "lround(2.5)");
    // The mode is saved and restored so later maths, here and in the other checks, runs in the
    // rounding mode it started with.
    const int mode = std::fegetround();
    Check(std::fesetround(FE_DOWNWARD) == 0 && std::fegetround() == FE_DOWNWARD,
          "rounding mode set and read");
    std::fesetround(mode);
    Check(MappedCopies("libm.so") == 1, "one maths library is mapped after the first maths call");
}

// Each maths forwarder, called as the linker sends the program's calls to it: a forwarder
// declared with another signature than the library's function gives another result.
extern "C" {
double __wrap_atan2(double, double);
int __wrap_fegetround();
int __wrap_fesetround(int);
double __wrap_floor(double);
double __wrap_fmax(double, double);
double __wrap_fmin(double, double);
long double __wrap_frexpl(long double, int*);
long __wrap_lround(double);
double __wrap_round(double);
float __wrap_roundf(float);
double __wrap_sin(double);
void __wrap_sincos(double, double*, double*);
double __wrap_sqrt(double);
float __wrap_sqrtf(float);
}

void CheckEveryMathsForwarder() {
    int exponent = 0;
    // s and c start at the opposite of sin(0) and cos(0), so a forwarder that writes nothing fails
    // the sincos case.
    double s = 1, c = 0;
    __wrap_sincos(0.0, &s, &c);
    // The rounding mode is tried and restored before the table is built. The table's initializers
    // run in order, so every other case runs in the starting mode.
    const int mode = __wrap_fegetround();
    const bool setsMode = __wrap_fesetround(FE_UPWARD) == 0 && __wrap_fegetround() == FE_UPWARD;
    __wrap_fesetround(mode);
    // Worked values: frexpl(12) is 0.75 times 2^4. lround and round take halves away from zero, so
    // -2.5 gives -3 and 0.5 gives 1. 3e15 needs more than 32 bits, so a forwarder returning int
    // would not give it back.
    const struct {
        const char* what;
        bool ok;
    } cases[] = {
        {"atan2(1, 1)", __wrap_atan2(1.0, 1.0) == 0x1.921fb54442d18p-1},
        {"rounding mode", setsMode},
        {"floor(-0.5)", __wrap_floor(-0.5) == -1.0},
        {"fmax(1, 2)", __wrap_fmax(1.0, 2.0) == 2.0},
        {"fmin(1, 2)", __wrap_fmin(1.0, 2.0) == 1.0},
        {"frexpl(12)", __wrap_frexpl(12.0L, &exponent) == 0.75L && exponent == 4},
        {"lround(-2.5)", __wrap_lround(-2.5) == -3L},
        {"lround(3e15)", __wrap_lround(3e15) == 3000000000000000L},
        {"round(0.5)", __wrap_round(0.5) == 1.0},
        {"roundf(-1.5)", __wrap_roundf(-1.5f) == -2.0f},
        {"sin(0.5)", __wrap_sin(0.5) == 0x1.eaee8744b05fp-2},
        {"sincos(0)", s == 0.0 && c == 1.0},
        {"sqrt(2)", __wrap_sqrt(2.0) == 0x1.6a09e667f3bcdp+0},
        {"sqrtf(2)", __wrap_sqrtf(2.0f) == 0x1.6a09e6p+0f},
    };
    for (const auto& each : cases)
        Check(each.ok, std::string("the forwarder of ") + each.what);
}

// Holds the module's entry points, cast from dlsym to the signatures the module's extern "C"
// functions are defined with.
struct Probe {
    void (*throwIt)(const char*);
    void (*catchIt)(void (*)(), int*, char*, std::size_t);
    double (*sine)(double);
    void (*write)(const char*);
};

Probe LoadProbe() {
    // RTLD_NOW binds every symbol at load, so an unresolvable one fails here. RTLD_LOCAL keeps the
    // module's symbols out of the global lookup that CheckOneUnwinder's dlsym searches.
    void* module = dlopen(CARRIED_PROBE, RTLD_NOW | RTLD_LOCAL);
    // Every later check calls through the module, so a missing module or function ends the run at
    // once.
    if (!module) {
        std::fprintf(stderr, "FAILED: the module loads: %s\n", dlerror());
        std::exit(1);
    }
    Probe p{};
    p.throwIt = reinterpret_cast<decltype(p.throwIt)>(dlsym(module, "probe_throw"));
    p.catchIt = reinterpret_cast<decltype(p.catchIt)>(dlsym(module, "probe_catch"));
    p.sine = reinterpret_cast<decltype(p.sine)>(dlsym(module, "probe_sin"));
    p.write = reinterpret_cast<decltype(p.write)>(dlsym(module, "probe_write"));
    if (!p.throwIt || !p.catchIt || !p.sine || !p.write) {
        std::fprintf(stderr, "FAILED: the module's functions are found\n");
        std::exit(1);
    }
    return p;
}

void ThrowLogicError() {
    throw std::logic_error("from the program");
}

void CheckAcross(const Probe& p) {
    std::string caught;
    try {
        // The module throws std::out_of_range; catch (...) turns a type that fails to match into a
        // reported failure instead of std::terminate.
        p.throwIt("from the module");
    } catch (const std::out_of_range& e) {
        caught = e.what();
    } catch (...) {
        caught = "(another type)";
    }
    Check(caught == "from the module", "the program catches the module's exception by its type: " + caught);

    int unwound = 0;
    char text[64];
    // ThrowLogicError throws through the module's frame. unwound counts the module's guard
    // destructor, so 1 means that frame was unwound exactly once, and text stays "" if the module
    // caught nothing.
    p.catchIt(&ThrowLogicError, &unwound, text, sizeof text);
    Check(std::string(text) == "from the program",
          "the module catches the program's exception: " + std::string(text));
    Check(unwound == 1, "the module's frame was unwound once");

    volatile double x = 1.25;
    // Equal bit for bit only when both calls reach the same sin; volatile keeps the program's own
    // call from being folded.
    Check(p.sine(x) == std::sin(x), "the module's sin is the program's");

    // The module writes to the program's standard output stream, not a copy of its own.
    std::ostringstream captured;
    // std::cout's buffer is swapped for a string buffer and restored right after, so only the
    // module's text is captured and later output reaches the real stream.
    std::streambuf* const old = std::cout.rdbuf(captured.rdbuf());
    p.write("written by the module");
    std::cout.rdbuf(old);
    Check(captured.str() == "written by the module", "the module writes to the program's std::cout");
}

void ThreadsThrowFirst() {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<int> caught{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ready.fetch_add(1);
            // Each thread spins until all have started, so their first exceptions are thrown at
            // about the same time; 8 threads of 100 throws each give 800.
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < 100; ++i) {
                try {
                    throw std::runtime_error("thread");
                } catch (const std::runtime_error&) {
                    caught.fetch_add(1);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    Check(caught.load() == kThreads * 100, "every thread catches each of its exceptions");
}

// Counts destructor runs during unwinding. It holds a reference, so the counter must outlive every
// guard.
struct CountsUnwinding {
    std::atomic<int>& count;
    ~CountsUnwinding() { count.fetch_add(1); }
};

// A thread that ends by pthread_exit, and one cancelled while it waits, each with an object to
// destroy on its stack: the C library unwinds them through the program's own frames.
void CheckForcedUnwinding() {
    std::atomic<int> destroyed{0};
    std::atomic<bool> sawForced{false};
    const auto exits = [&] {
        CountsUnwinding guard{destroyed};
        try {
            // pthread_exit unwinds with abi::__forced_unwind, which must be rethrown, since a
            // handler that swallows it ends the process; the handler only records it.
            pthread_exit(nullptr);
        } catch (abi::__forced_unwind&) {
            sawForced = true;
            throw;
        }
    };
    std::thread(exits).join();
    int fds[2];
    Check(pipe(fds) == 0, "a pipe is made");
    pthread_t waiter{};
    // A lambda with no captures converts to the plain function pointer pthread_create takes, so
    // its state comes through the argument.
    const auto waits = [](void* argument) -> void* {
        auto* state = static_cast<std::pair<std::atomic<int>*, int>*>(argument);
        CountsUnwinding guard{*state->first};
        char byte;
        // read blocks because the write end stays open until after the join. read is a
        // cancellation point, so the deferred cancel acts there whether it arrives before or after
        // the thread reaches it.
        while (read(state->second, &byte, 1) < 0 && errno == EINTR) {
        }
        return nullptr;
    };
    // state lives in this frame until pthread_join returns, so the thread's pointer stays valid.
    std::pair<std::atomic<int>*, int> state{&destroyed, fds[0]};
    Check(pthread_create(&waiter, nullptr, waits, &state) == 0, "a thread is started");
    Check(pthread_cancel(waiter) == 0, "the thread is cancelled");
    void* result = nullptr;
    pthread_join(waiter, &result);
    close(fds[0]);
    close(fds[1]);
    // pthread_join gives PTHREAD_CANCELED as the result of a thread ended by cancellation.
    Check(result == PTHREAD_CANCELED, "the cancelled thread ends cancelled");
    Check(sawForced.load(), "pthread_exit unwinds as a forced unwinding");
    // One guard per thread makes two.
    Check(destroyed.load() == 2, "both threads' objects are destroyed");
}

// An exception caught in one thread is rethrown in another, nested in a third exception, and
// rethrown from there: none of them thrown by the thread that unwinds first.
void CheckRethrowAcrossThreads() {
    // exception_ptr keeps the exception alive after the thread that threw it has ended.
    std::exception_ptr made = std::make_exception_ptr(std::out_of_range("made"));
    std::exception_ptr caught;
    std::thread([&] {
        try {
            std::rethrow_exception(made);
        } catch (...) {
            try {
                // Thrown inside a handler, throw_with_nested makes an exception that also holds
                // the one being handled, the out_of_range.
                std::throw_with_nested(std::runtime_error("outer"));
            } catch (...) {
                caught = std::current_exception();
            }
        }
    }).join();
    std::string outer, inner;
    std::thread([&] {
        try {
            std::rethrow_exception(caught);
        } catch (const std::runtime_error& e) {
            outer = e.what();
            try {
                // Throws the held out_of_range.
                std::rethrow_if_nested(e);
            } catch (const std::out_of_range& nested) {
                inner = nested.what();
            }
        }
    }).join();
    Check(outer == "outer" && inner == "made",
          "a nested exception rethrown in another thread: " + outer + "/" + inner);
}

int Deep(int depth, std::atomic<int>& destroyed) {
    // Worked count: Deep(5000) down to Deep(0) is 5001 calls, each with a guard, so all 5001
    // destructors run as the exception passes.
    CountsUnwinding guard{destroyed};
    if (depth == 0) throw std::length_error("deep");
    return Deep(depth - 1, destroyed) + 1;
}

void CheckDeepStack() {
    std::atomic<int> destroyed{0};
    std::string caught;
    try {
        Deep(5000, destroyed);
    } catch (const std::length_error& e) {
        caught = e.what();
    }
    Check(caught == "deep" && destroyed.load() == 5001, "an exception from 5000 frames down unwinds each");
}

_Unwind_Reason_Code CountFrame(_Unwind_Context* context, void* count) {
    // Frames whose instruction pointer reads 0 are not counted; _URC_NO_REASON keeps the walk
    // going to the end of the stack.
    if (_Unwind_GetIP(context) != 0) ++*static_cast<int*>(count);
    return _URC_NO_REASON;
}

void CheckBacktrace() {
    int frames = 0;
    _Unwind_Backtrace(&CountFrame, &frames);
    Check(frames >= 2, "a backtrace walks the program's frames: " + std::to_string(frames));
}

// Runs `child` in a child process with its standard error read back; gives its wait status.
int InChild(void (*child)(), std::string& errors) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // In the child, standard error goes into the pipe. std::exit(0) after child() runs static
    // destructors, which ThrowsAtExit depends on.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        child();
        std::exit(0);
    }
    // The parent closes its copy of the write end, or read would never see end of file. Reading
    // stops when the child's copy closes as it ends, and retries on EINTR.
    close(fds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            errors.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    close(fds[0]);
    int status = 0;
    // Reached only after end of file; the status is read with the W macros.
    waitpid(pid, &status, 0);
    return status;
}

// A static object whose destructor, run by exit, throws and catches the process's first
// exception; the child's exit code tells whether it was caught.
struct ThrowsAtExit {
    // Nothing in the child throws before exit runs this destructor, so its throw is the child's
    // first exception.
    ~ThrowsAtExit() {
        try {
            throw std::runtime_error("at exit");
        } catch (const std::runtime_error&) {
            return;
        }
        std::_Exit(3);
    }
};

void CheckChildren() {
    std::string errors;
    int status = InChild(
        [] {
            // The child's verdict is its exit code: 0 only when it caught its exception and maps
            // exactly one unwinder. _Exit ends it at once with that code.
            CheckOwnException();
            std::_Exit(gFailures == 0 && MappedCopies("libgcc_s.so") == 1 ? 0 : 1);
        },
        errors);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
          "a forked child catches its first exception: " + errors);

    errors.clear();
    // A function-local static is built on the first call and destroyed by the exit in InChild.
    status = InChild([] { static ThrowsAtExit atExit; }, errors);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
          "a static object's destructor catches the first exception at exit: " + errors);

    errors.clear();
    // The uncaught exception reaches std::terminate, which aborts with SIGABRT; the text expected
    // on standard error is the C++ runtime's verbose terminate message.
    status = InChild([] { throw std::runtime_error("nobody catches this"); }, errors);
    Check(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT &&
              errors.find("terminate called after throwing an instance of 'std::runtime_error'") !=
                  std::string::npos &&
              errors.find("nobody catches this") != std::string::npos,
          "an uncaught first exception ends in std::terminate with its type and text: " + errors);
}

// Runs this program again with `order` and the library `soname` found in `folder` as a file
// that is no library; gives its wait status and its standard error in `errors`.
int WithBrokenLibrary(const char* order, const char* soname, std::string& errors) {
    // mkdtemp replaces the X's in place and makes a fresh folder. The file written there is text,
    // so loading it as a library fails.
    char folder[] = "/tmp/carried-broken-XXXXXX";
    if (!mkdtemp(folder)) return -1;
    const std::string file = std::string(folder) + "/" + soname;
    std::ofstream(file) << "not a library\n";
    // The child callback is a plain function pointer with no captures, so the folder and order
    // reach it through statics.
    static std::string sFolder;
    static const char* sOrder;
    sFolder = folder;
    sOrder = order;
    const int status = InChild(
        [] {
            // LD_LIBRARY_PATH makes the dynamic loader look in the folder first, so the program,
            // run again with the order as its argument, finds the broken file under soname; 127
            // marks an exec that failed.
            setenv("LD_LIBRARY_PATH", sFolder.c_str(), 1);
            execl("/proc/self/exe", "carried_host", sOrder, static_cast<char*>(nullptr));
            std::_Exit(127);
        },
        errors);
    // Removed only after the child has ended, since the rerun program opens the file at its first
    // use.
    std::remove(file.c_str());
    rmdir(folder);
    return status;
}

// A library that cannot be opened at its first use ends the program with a message that
// names it, not with a crash.
void CheckBrokenLibraries() {
    const struct {
        const char* soname;
        const char* order;
    } cases[] = {
        {"libgcc_s.so.1", "host-first"}, {"libgcc_s.so.1", "threads-first"}, {"libm.so.6", "host-first"}};
    // Each case expects exit status 1 and a line naming the soname, for example "carried_host:
    // libm.so.6 could not be loaded: ".
    for (const auto& each : cases) {
        std::string errors;
        const int status = WithBrokenLibrary(each.order, each.soname, errors);
        Check(WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
                  errors.find(std::string("carried_host: ") + each.soname + " could not be loaded: ") !=
                      std::string::npos,
              std::string("a broken ") + each.soname + " ends " + each.order + " with a message: " + errors);
    }
}

void UnwindingFirst() {
    // Runs before any other exception, so the process's first unwinding is a forced one, from
    // pthread_exit.
    CheckForcedUnwinding();
    CheckRethrowAcrossThreads();
    CheckDeepStack();
    CheckBacktrace();
}

} // namespace

int main(int argc, char** argv) {
    // The order names which check throws, calls maths or loads the module first; anything else
    // prints the usage and returns 2.
    const std::string order = argc > 1 ? argv[1] : "";
    CheckStartMapsNeither();
    if (order == "host-first") {
        CheckOwnException();
        CheckOwnMaths();
        CheckEveryMathsForwarder();
        CheckAcross(LoadProbe());
    } else if (order == "module-first") {
        // The module's exception is the process's first here.
        const Probe p = LoadProbe();
        CheckAcross(p);
        CheckOwnException();
        CheckOwnMaths();
    } else if (order == "threads-first") {
        ThreadsThrowFirst();
        CheckAcross(LoadProbe());
    } else if (order == "children-first") {
        CheckChildren();
        // The children threw in forked processes, so the parent still maps neither before loading
        // the module.
        CheckStartMapsNeither();
        CheckAcross(LoadProbe());
    } else if (order == "broken-libraries") {
        CheckBrokenLibraries();
        CheckStartMapsNeither();
        CheckAcross(LoadProbe());
    } else if (order == "unwinding-first") {
        UnwindingFirst();
        CheckAcross(LoadProbe());
    } else {
        std::fprintf(
            stderr,
            "usage: carried_host "
            "host-first|module-first|threads-first|children-first|unwinding-first|broken-libraries\n");
        return 2;
    }
    // Runs after every order: the process ends with one unwinder mapped and no shared libstdc++
    // mapped.
    CheckOneUnwinder();
    Check(MappedCopies("libstdc++.so") == 0, "no shared C++ library is loaded");
    std::printf("%s: %s\n", order.c_str(), gFailures ? "failed" : "passed");
    return gFailures ? 1 : 0;
}
