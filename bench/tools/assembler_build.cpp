// Sarnfold's build of a 50 MB source folder of 5,000 files (template copy, zip of the
// source, runtime copies) against plain `zip -rq` of the same folder plus `cp -a` of the
// same runtime, in the same run, taken in turns (the order swapping every round). Prints
// the medians with their ranges and the median of the rounds' ratios with its range.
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

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    char pattern[] = "/tmp/bench-sarnfold-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path source = root / "source", tool = root / "tool";
    MakeSource(source, 5000, 50u << 20);
    fs::create_directories(tool / "Skellet/Skellet Libs");
    std::mt19937_64 random(7);
    WriteFile(tool / "Skellet/Skellet", 200 << 10, random, false);
    for (const char* folder : {"TernvaleRT Libs", "TernvaleRT Resources", "Extensions"})
        fs::create_directories(tool / "TernvaleRT" / folder);
    WriteFile(tool / "TernvaleRT/TernvaleRT", 1 << 20, random, false);
    for (int i = 0; i < 5; ++i)
        WriteFile(tool / "TernvaleRT/TernvaleRT Libs" / ("lib" + std::to_string(i) + ".so"), 1 << 20, random,
                  false);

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
    const bool success = !presenter.shown.empty() && presenter.shown.back().message == fw::Text("Success");
    pairedruns::Print("Sarnfold build", "zip -rq + cp -a", pair, 1.1);
    if (!success) std::printf("[the build failed]\n");
    fs::remove_all(root);
    return success ? 0 : 1;
}
