// Showing a large reply: the console's "Read" of a 16 MiB reply that is one line of words,
// and one that is one letter repeated (no blank: one word, the toolkit's slowest shape to
// wrap), against an ordinary reply of the same size in lines of 100 characters read by the
// same console, and against the same file merely read into memory.
// Each side is timed in CPU time (user and kernel, every thread) from the press of "Read"
// until the main loop has nothing left to do (the view laid out), with the peak resident
// growth over the size before; the sides take turns, the order swapping every round.
//
// Run under a display:  xvfb-run -a build/bin/bench_console_show_reply [rounds] [MiB]
#include "bench/common/PairedRuns.h"
#include "console/MainWindow.h"
#include "framework/core/Application.h"
#include "framework/core/FileOps.h"
#include "tests/support/TempFolder.h"

#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

// The console with its control file in a folder of the benchmark's own.
class BenchWindow : public MainWindow {
  public:
    std::string folder;
    void GetFolderAndFile(fw::Text& f, fw::Text& file) const override {
        f = fw::Text(folder);
        file = fw::Text(folder + "/Control.data");
    }
};

double CpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Runs the main loop until nothing has been pending for 50 ms.
void Settle() {
    for (int quiet = 0; quiet < 50;) {
        if (g_main_context_iteration(nullptr, FALSE)) {
            quiet = 0;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++quiet;
        }
    }
}

long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return 0;
}

// Forgets the process's peak resident size, so that the next peak is the work's own.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Cost {
    double cpu = 0;
    double peakMiB = 0; // peak resident growth over the size before the work
    double keptMiB = 0; // resident growth left once the work is done
};

Cost Measure(const std::function<void()>& work) {
    Settle();
    malloc_trim(0); // what an earlier side freed is not counted against this one
    const long before = StatusKiB("VmRSS:");
    ResetPeak();
    const double start = CpuSeconds();
    work();
    Settle();
    Cost c;
    c.cpu = CpuSeconds() - start;
    c.peakMiB = (StatusKiB("VmHWM:") - before) / 1024.0;
    c.keptMiB = (StatusKiB("VmRSS:") - before) / 1024.0;
    return c;
}

// A reply of words in lines of lineLength (0: one line), or of one letter repeated.
std::string Reply(size_t bytes, size_t lineLength, bool blanks = true) {
    std::string r = "RESPONSE:";
    r.reserve(bytes + r.size());
    const std::string pattern = blanks ? "lorem ipsum dolor sit amet " : "w";
    for (size_t i = 0; i < bytes; ++i)
        r += lineLength && i % lineLength == lineLength - 1 ? '\n' : pattern[i % pattern.size()];
    return r;
}

void Report(const char* name, const std::vector<Cost>& costs) {
    pairedruns::Series cpu, peak, kept;
    for (const Cost& c : costs) {
        cpu.values.push_back(c.cpu);
        peak.values.push_back(c.peakMiB);
        kept.values.push_back(c.keptMiB);
    }
    std::printf("%s: CPU %.3f s (%.3f-%.3f), peak growth %.1f MiB (%.1f-%.1f), kept %.1f MiB (%.1f-%.1f)\n",
                name, cpu.Median(), cpu.Min(), cpu.Max(), peak.Median(), peak.Min(), peak.Max(),
                kept.Median(), kept.Min(), kept.Max());
}

} // namespace

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const size_t bytes = (argc > 2 ? std::max(1, std::atoi(argv[2])) : 16) * size_t(1024 * 1024) - 9;
    TempFolder temp;
    auto window = std::make_shared<BenchWindow>();
    window->folder = temp.Path();
    window->Layout();
    window->CreateControls();
    window->Show();
    Settle();

    struct Side {
        const char* name;
        std::string content;
        std::vector<Cost> costs;
    };
    Side sides[] = {{"one line of words, the console's Read", Reply(bytes, 0), {}},
                    {"one letter repeated (no blank), the console's Read", Reply(bytes, 0, false), {}},
                    {"lines of 100, the console's Read", Reply(bytes, 100), {}}};
    const std::string control = temp / "Control.data";
    std::vector<Cost> plain;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < std::size(sides); ++i) { // each side first in turn
            Side& side = sides[(i + size_t(round)) % std::size(sides)];
            temp.Write("Control.data", side.content);
            side.costs.push_back(Measure([&] { window->ResponseBtn()->Push(); }));
            window->ClearResponseBtn()->Push();
            Settle();
        }
        temp.Write("Control.data", sides[0].content);
        plain.push_back(Measure([&] {
            auto r = fw::ReadFileCarefully(fw::Text(control));
            if (!r.bytes || r.bytes->size() != sides[0].content.size()) std::exit(1);
        }));
    }
    std::printf("showing a reply of %zu bytes, %d rounds\n", bytes, rounds);
    for (const Side& side : sides)
        Report(side.name, side.costs);
    Report("the same file read into memory", plain);
    for (size_t s = 0; s < 2; ++s) {
        pairedruns::Series ratio;
        for (size_t i = 0; i < sides[s].costs.size(); ++i)
            ratio.values.push_back(sides[s].costs[i].cpu / sides[2].costs[i].cpu);
        std::printf("CPU ratio %s / lines of 100: %.2f (%.2f-%.2f)\n", s == 0 ? "one line" : "one letter",
                    ratio.Median(), ratio.Min(), ratio.Max());
    }
    return 0;
}
