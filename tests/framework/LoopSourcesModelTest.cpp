// The main loop's sources against a plain model of GLib's loop: random sequences of adds,
// removals (live, ended, never issued, the same twice, from a call: of another source or of
// the caller itself), GLib's load and runs of the loop. Each
// sequence runs in a process of its own, so that GLib is loaded at the sequence's own moment;
// whatever that moment, the callbacks and releases come as if GLib had been there all along.
// Seed printed at the start (LOOP_SOURCES_MODEL_SEED repeats one); about two seconds
// (LOOP_SOURCES_MODEL_SECONDS runs longer). A difference prints the shortest failing sequence.
#include "framework/core/EventLoop.h"
#include "framework/core/LoopSources.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShortestFailing.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum class Op { AddIdle, AddTimeout, AddLongTimeout, AddRemover, Remove, RemoveUnknown, Load, Run };

struct Step {
    Op op;
    int priority; // adds
    int pick;     // Remove: which add, counted from the first; AddRemover: which add its call removes
};

// An AddRemover's call removes this add (from 1; itself included) and ends its own source.
int RemoverTarget(const Step& s, int add) {
    return s.pick % add + 1;
}

constexpr int kPriorities[] = {-100, 0, 100, 200}; // GLib's high, default, high idle, default idle
constexpr int kRepeats = 3;                        // a repeating source runs this often

bool GLibLoaded() {
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (glib) dlclose(glib);
    return glib != nullptr;
}

// The model: live sources in GLib's order (priority, then the order added). Running the loop
// dispatches, round after round, every ready source of the most urgent ready priority; one
// that ends is released at once, after its call.
struct Model {
    struct Live {
        int add;
        int priority;
        bool repeats;
        bool never;  // an hour's timeout: not due within a test
        int removes; // an AddRemover's target, else 0
        int calls = 0;
    };
    std::vector<Live> live;
    std::vector<int> log; // +n: the n-th add's call, -n: its release (n from 1)
    bool loaded = false;
    int adds = 0;

    void Add(const Step& s) {
        const int add = ++adds;
        const bool remover = s.op == Op::AddRemover;
        Live entry{add, s.priority, !remover && add % 2 == 0, s.op == Op::AddLongTimeout,
                   remover ? RemoverTarget(s, add) : 0};
        auto at =
            std::find_if(live.begin(), live.end(), [&](const Live& l) { return l.priority > s.priority; });
        live.insert(at, entry);
    }
    void Remove(int add) {
        auto at = std::find_if(live.begin(), live.end(), [&](const Live& l) { return l.add == add; });
        if (at == live.end()) return;
        live.erase(at);
        log.push_back(-add);
    }
    void Run() {
        loaded = true;
        for (;;) {
            auto ready = std::find_if(live.begin(), live.end(), [](const Live& l) { return !l.never; });
            if (ready == live.end()) return;
            const int priority = ready->priority;
            std::vector<int> round;
            for (const Live& l : live)
                if (!l.never && l.priority == priority) round.push_back(l.add);
            for (int add : round) {
                auto it = std::find_if(live.begin(), live.end(), [&](const Live& l) { return l.add == add; });
                if (it == live.end()) continue; // removed by a call earlier in the round
                log.push_back(add);
                if (it->removes) {
                    // Another source goes at once; the caller itself after its call returns.
                    if (it->removes != add) Remove(it->removes);
                    Remove(add);
                    continue;
                }
                if (!it->repeats || ++it->calls == kRepeats) {
                    live.erase(it);
                    log.push_back(-add);
                }
            }
        }
    }
};

// The real thing, in the process that runs one sequence.
struct Real {
    std::vector<unsigned> ids; // by add, from 0
    std::vector<int> calls;
    std::vector<int> log;

    struct Data {
        Real* real;
        int add;
        int removes = 0; // an AddRemover's target
    };
    static int Call(void* p) {
        auto* d = static_cast<Data*>(p);
        d->real->log.push_back(d->add);
        if (d->removes) {
            fw::loopsources::Remove(d->real->ids[size_t(d->removes - 1)]);
            return 0;
        }
        const bool repeats = d->add % 2 == 0;
        return repeats && ++d->real->calls[size_t(d->add - 1)] < kRepeats;
    }
    static void Release(void* p) {
        auto* d = static_cast<Data*>(p);
        d->real->log.push_back(-d->add);
        delete d;
    }

    void Do(const Step& s) {
        const int add = int(ids.size()) + 1;
        switch (s.op) {
        case Op::AddIdle:
            calls.push_back(0);
            ids.push_back(fw::loopsources::AddIdle(s.priority, Call, new Data{this, add}, Release));
            break;
        case Op::AddRemover:
            calls.push_back(0);
            ids.push_back(fw::loopsources::AddIdle(s.priority, Call,
                                                   new Data{this, add, RemoverTarget(s, add)}, Release));
            break;
        case Op::AddTimeout:
        case Op::AddLongTimeout:
            calls.push_back(0);
            ids.push_back(fw::loopsources::AddTimeout(s.priority, s.op == Op::AddTimeout ? 0 : 3600 * 1000,
                                                      Call, new Data{this, add}, Release));
            break;
        case Op::Remove:
            if (!ids.empty()) fw::loopsources::Remove(ids[size_t(s.pick) % ids.size()]);
            break;
        case Op::RemoveUnknown:
            fw::loopsources::Remove(ids.empty() ? 0u : ids.back() + 1000);
            break;
        case Op::Load:
            fw::RunLoopUntil([] { return true; }); // loads GLib, dispatches nothing
            break;
        case Op::Run: {
            fw::RunLoopUntil([] { return true; });
            void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
            auto context = reinterpret_cast<void* (*)()>(dlsym(glib, "g_main_context_default"));
            auto iterate = reinterpret_cast<int (*)(void*, int)>(dlsym(glib, "g_main_context_iteration"));
            for (int i = 0; i < 1000 && iterate(context(), 0);) // without blocking, until nothing is ready
                ++i;
            dlclose(glib);
            break;
        }
        }
    }
};

void ApplyToModel(Model& m, const Step& s) {
    switch (s.op) {
    case Op::AddIdle:
    case Op::AddTimeout:
    case Op::AddLongTimeout:
    case Op::AddRemover:
        m.Add(s);
        break;
    case Op::Remove:
        if (m.adds > 0) m.Remove(s.pick % m.adds + 1);
        break;
    case Op::RemoveUnknown:
        break;
    case Op::Load:
        m.loaded = true;
        break;
    case Op::Run:
        m.Run();
        break;
    }
}

std::string LogText(const std::vector<int>& log) {
    std::ostringstream out;
    for (int e : log)
        out << (e > 0 ? " call " : " release ") << std::abs(e);
    return out.str();
}

// In a child process: the index of the first step after which the real loop and the model
// differ, or -1; how says what differed.
int FirstDifference(const std::vector<Step>& steps, std::string* how = nullptr) {
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        Real real;
        Model model;
        for (size_t i = 0; i < steps.size(); ++i) {
            real.Do(steps[i]);
            ApplyToModel(model, steps[i]);
            if (real.log != model.log || GLibLoaded() != model.loaded) {
                const std::string text = std::to_string(i) + "\nreal: " + LogText(real.log) +
                                         (GLibLoaded() ? " (GLib loaded)" : "") +
                                         "\nmodel:" + LogText(model.log) +
                                         (model.loaded ? " (GLib loaded)" : "") + "\n";
                (void)!write(fd, text.data(), text.size());
                return 1;
            }
        }
        return 0;
    });
    if (child.Succeeded()) return -1;
    const std::string& text = child.output;
    if (text.empty()) {
        if (how) *how = "the sequence's process ended with status " + std::to_string(child.status);
        return int(steps.size()) - 1;
    }
    if (how) *how = text.substr(text.find('\n') + 1);
    return std::atoi(text.c_str());
}

const char* OpName(Op op) {
    switch (op) {
    case Op::AddIdle:
        return "AddIdle";
    case Op::AddTimeout:
        return "AddTimeout";
    case Op::AddLongTimeout:
        return "AddLongTimeout";
    case Op::AddRemover:
        return "AddRemover";
    case Op::Remove:
        return "Remove";
    case Op::RemoveUnknown:
        return "RemoveUnknown";
    case Op::Load:
        return "Load";
    case Op::Run:
        return "Run";
    }
    return "?";
}

std::string AsCase(const std::vector<Step>& steps) {
    std::ostringstream out;
    out << "{";
    for (const Step& s : steps)
        out << "{Op::" << OpName(s.op) << ", " << s.priority << ", " << s.pick << "}, ";
    out << "}";
    return out.str();
}

Step Draw(std::mt19937& rng) {
    // Adds most often; the same removal twice comes from the repeated step below.
    static constexpr Op kOps[] = {
        Op::AddIdle,    Op::AddIdle,       Op::AddTimeout, Op::AddTimeout, Op::AddLongTimeout,
        Op::AddRemover, Op::Remove,        Op::Remove,     Op::Remove,     Op::Run,
        Op::Run,        Op::RemoveUnknown, Op::Load};
    const Op op = kOps[rng() % std::size(kOps)];
    return {op, kPriorities[rng() % std::size(kPriorities)], int(rng() % 8)};
}

TEST(LoopSourcesModel, AgreeWithThePlainLoopWheneverGLibIsLoaded) {
    if (GLibLoaded()) GTEST_SKIP() << "an earlier test in this process has loaded GLib";
    const char* seedText = std::getenv("LOOP_SOURCES_MODEL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    const char* secondsText = std::getenv("LOOP_SOURCES_MODEL_SECONDS");
    const double seconds = secondsText ? std::strtod(secondsText, nullptr) : 2.0;
    std::printf("seed %u (LOOP_SOURCES_MODEL_SEED repeats it)\n", seed);
    std::mt19937 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int sequences = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<Step> steps;
        for (int i = 0; i < 20; ++i)
            steps.push_back(i > 0 && rng() % 6 == 0 ? steps.back() : Draw(rng));
        steps.push_back({Op::Run, 0, 0});
        ++sequences;
        if (FirstDifference(steps) < 0) continue;
        steps = ShortestFailing(steps, [](const std::vector<Step>& s) { return FirstDifference(s); });
        std::string how;
        FirstDifference(steps, &how);
        FAIL() << "seed " << seed << ": the loop and the model differ after\n"
               << AsCase(steps) << "\n"
               << how;
    }
    std::printf("%d sequences of 21 steps agreed\n", sequences);
}

} // namespace
