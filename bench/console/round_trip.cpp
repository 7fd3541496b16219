// The console's round trip: Write, Run and Read as soon as the reply is in the control
// file, driven through the console window's own buttons with the runtime beside this
// program. Reference: the same request put into the same control file with a plain file
// write, the runtime started and the reply taken the same way, without the console.
// Prints medians, their ratio, and the time the console's own Write and Read take.
//
// Run under a display (xvfb-run), with /var/ticket present:
//   xvfb-run -a build/stage/BenchConsoleRoundTrip/BenchConsoleRoundTrip [runs]
#include "framework/core/Application.h"
#include "console/ControlFile.h"
#include "framework/core/FileOps.h"
#include "framework/core/FolderItem.h"
#include "kit/KitFiles.h"
#include "console/MainWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::microseconds(500);
constexpr auto kGiveUp = std::chrono::seconds(20);
// Time for the previous runtime to quit (it stays 100 ms after answering).
constexpr auto kSettle = std::chrono::milliseconds(400);

std::string Bytes(const std::string& path) {
    auto read = fw::ReadFileCarefully(fw::Text(path));
    return read.bytes ? *read.bytes : std::string();
}

bool WaitFor(const std::function<bool()>& ready) {
    const auto end = Clock::now() + kGiveUp;
    while (!ready()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Write, Run, then Read once the runtime's reply is in the file.
double ConsoleRoundTrip(MainWindow& window, const std::string& control) {
    const auto start = Clock::now();
    window.RequestBtn()->Push();
    window.RunBtn()->Push();
    if (!WaitFor([&] { return Bytes(control).rfind(ControlFile::kResponsePrefix, 0) == 0; })) {
        std::fprintf(stderr, "the runtime did not answer in %s\n", control.c_str());
        std::exit(1);
    }
    window.ResponseBtn()->Push();
    const auto elapsed = Clock::now() - start;
    if (window.ResponseMessageEdit()->GetText() != fw::Text("hello")) {
        std::fprintf(stderr, "unexpected reply: %s\n",
                     window.ResponseMessageEdit()->GetText().ToUTF8().c_str());
        std::exit(1);
    }
    return Ms(elapsed);
}

// The same request through the same file, without the console's window or its checks.
double DirectFileRoundTrip(const fw::Text& runtime, const std::string& control) {
    const auto start = Clock::now();
    { std::ofstream(control, std::ios::binary) << "REQUEST:ECHO;hello"; }
    auto item = fw::FolderItem::FromPath(runtime);
    if (!item || !item->Launch()) {
        std::fprintf(stderr, "the runtime could not be started\n");
        std::exit(1);
    }
    if (!WaitFor([&] { return Bytes(control) == "RESPONSE:hello"; })) {
        std::fprintf(stderr, "no reply in %s\n", control.c_str());
        std::exit(1);
    }
    std::filesystem::remove(control);
    return Ms(Clock::now() - start);
}

// Write and Read alone, on a reply put in place by hand: what the console itself costs.
struct Steps {
    double write, read;
};
Steps ConsoleSteps(MainWindow& window, const std::string& control) {
    const auto start = Clock::now();
    window.RequestBtn()->Push();
    const auto written = Clock::now();
    std::ofstream(control, std::ios::binary) << "RESPONSE:hello";
    const auto read = Clock::now();
    window.ResponseBtn()->Push();
    return {Ms(written - start), Ms(Clock::now() - read)};
}

} // namespace

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const fw::Text runtime = ViewConst::GetApplicationPath() + "TernvaleRT";
    const std::string control = std::string(ControlFile::kFolder) + "/" + ControlFile::kFileName;
    if (!ViewConst::DirectoryExists(ControlFile::kFolder) || !ViewConst::FileExists(runtime)) {
        std::fprintf(stderr, "needs %s and the runtime at %s\n", ControlFile::kFolder,
                     runtime.ToUTF8().c_str());
        return 1;
    }
    auto window = std::make_shared<MainWindow>();
    window->Layout();
    window->CreateControls();
    window->RequestMessageEdit()->SetText("ECHO;hello");
    std::filesystem::remove(control);

    std::vector<double> console, reference, writes, reads;
    for (int i = 0; i < runs + 1; ++i) { // the first run of each only warms the caches
        const double c = ConsoleRoundTrip(*window, control);
        std::this_thread::sleep_for(kSettle);
        const double r = DirectFileRoundTrip(runtime, control);
        std::this_thread::sleep_for(kSettle);
        const Steps s = ConsoleSteps(*window, control);
        if (i == 0) continue;
        console.push_back(c);
        reference.push_back(r);
        writes.push_back(s.write);
        reads.push_back(s.read);
    }
    const double c = Median(console), r = Median(reference);
    std::printf("console round trip (Write, Run, Read): median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                c, *std::min_element(console.begin(), console.end()),
                *std::max_element(console.begin(), console.end()), runs);
    std::printf("same request by plain file calls (reference): median %.1f ms\n", r);
    std::printf("ratio console / reference: %.2f\n", c / r);
    std::printf("the console's own steps: Write %.3f ms (a durable atomic replace), Read %.3f ms (medians)\n",
                Median(writes), Median(reads));
    return 0;
}
