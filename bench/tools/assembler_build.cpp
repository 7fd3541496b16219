// Sarnfold's build (template copy, zip of the source, runtime copies) of a 50 MB source
// folder of 5,000 files, and of a source of 64,000 empty folders, each against plain
// `zip -rq` of the same folder plus `cp -a` of the same runtime, in the same run, taken in
// turns (the order swapping every round). Prints the medians with their ranges and the
// median of the rounds' ratios with its range.
//   build/bin/bench_assembler_build [runs]
#include "bench/common/PairedRuns.h"
#include "bench/tools/BenchTree.h"
#include "kit/RecordingModalPresenter.h"
#include "tools/assembler/OutputFolderBuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;
using namespace benchtree;

namespace {

// Times the build of the source against zip plus cp -a, round after round; false when a build
// did not end with "Success".
bool Compare(const char* name, const fs::path& source, const fs::path& root, int runs, double target) {
    const fs::path tool = root / "tool";
    RecordingModalPresenter presenter;
    pairedruns::Pair pair;
    for (int i = 0; i < runs; ++i) {
        const fs::path out = root / ("out" + std::to_string(i)), ref = root / ("ref" + std::to_string(i));
        fs::create_directories(out);
        fs::create_directories(ref);
        pair.AddInTurn(
            i,
            [&] {
                return pairedruns::Seconds([&] {
                    assembler::OutputFolderBuild(source.string(), "/apps/App", out.string(),
                                                 tool.string() + "/")
                        .Run();
                });
            },
            [&] {
                return pairedruns::Seconds([&] {
                    Run({"/bin/sh", "-c", "cd -- \"$1\" && zip -rq \"$2\" *", "sh", source.string(),
                         (ref / "data.zip").string()});
                    Run({"cp", "-a", (tool / "TernvaleRT").string(), ref.string()});
                });
            });
        fs::remove_all(out);
        fs::remove_all(ref);
    }
    const bool success = presenter.shown.size() == static_cast<size_t>(runs) &&
                         std::all_of(presenter.shown.begin(), presenter.shown.end(),
                                     [](const auto& shown) { return shown.message == fw::Text("Success"); });
    pairedruns::Print(name, "zip -rq + cp -a", pair, target);
    if (!success) std::printf("[a build failed]\n");
    return success;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    char pattern[] = "/tmp/bench-sarnfold-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path source = root / "source", folders = root / "folders", tool = root / "tool";
    MakeSource(source, 5000, 50u << 20);
    MakeFolders(folders);
    fs::create_directories(tool / "Skellet/Skellet Libs");
    std::mt19937_64 random(7);
    WriteFile(tool / "Skellet/Skellet", 200 << 10, random, false);
    for (const char* folder : {"TernvaleRT Libs", "TernvaleRT Resources", "Extensions"})
        fs::create_directories(tool / "TernvaleRT" / folder);
    WriteFile(tool / "TernvaleRT/TernvaleRT", 1 << 20, random, false);
    for (int i = 0; i < 5; ++i)
        WriteFile(tool / "TernvaleRT/TernvaleRT Libs" / ("lib" + std::to_string(i) + ".so"), 1 << 20, random,
                  false);
    bool success = Compare("Sarnfold build, 5,000 files of 50 MB", source, root, runs, 1.1);
    success = Compare("Sarnfold build, 64,000 empty folders", folders, root, runs, 1.25) && success;
    fs::remove_all(root);
    return success ? 0 : 1;
}
