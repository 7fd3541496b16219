// Galdeck's AppDir phase (fresh AppDir, usr/bin copy of the source, icon, desktop entry and
// AppRun made executable; no old AppDir to delete) on a 50 MB source folder of 5,000 files, against `cp -a`
// of the same folder, in the same run, taken in turns (the order swapping every round).
// Prints the medians with their ranges and the median of the rounds' ratios with its range.
//   build/bin/bench_appdir_build [runs]
#include "bench/common/PairedRuns.h"
#include "bench/tools/BenchTree.h"
#include "kit/KitGlobals.h"
#include "kit/RecordingModalPresenter.h"
#include "tools/appimage/AppImageBuild.h"
#include "tools/appimage/AppImageFields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;
using namespace benchtree;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    GlobalsZu::ZuAppInit();
    char pattern[] = "/tmp/bench-galdeck-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path source = root / "source", out = root / "out";
    MakeSource(source, 5000, 50u << 20);
    std::mt19937_64 random(3);
    WriteFile(source / "app", 1 << 20, random, false);
    WriteFile(root / "icon.png", 64 << 10, random, false);
    fs::create_directories(out);

    appimage::AppImageProject project;
    project.source = source.string();
    project.executable = (source / "app").string();
    project.output = out.string();
    project.applicationName = "App";
    project.category = "Utility";
    project.applicationIcon = (root / "icon.png").string();
    project.appImageName = "App.AppImage";
    project.buildSteps = appimage::kAppDirOnly;

    RecordingModalPresenter presenter;
    pairedruns::Pair pair;
    bool built = true;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(out / "App.AppDir"); // the phase's own deletion of an old AppDir is not timed
        const fs::path copy = root / ("copy" + std::to_string(i));
        pair.AddInTurn(
            i,
            [&] {
                return pairedruns::Seconds([&] { built = appimage::AppImageBuild(project).Run() && built; });
            },
            [&] { return pairedruns::Seconds([&] {
                      Run({"cp", "-a", source.string(), copy.string()});
                  }); });
        fs::remove_all(copy);
    }
    pairedruns::Print("Galdeck AppDir phase", "cp -a", pair, 1.1);
    if (!built) std::printf("[the build failed]\n");
    fs::remove_all(root);
    return built ? 0 : 1;
}
