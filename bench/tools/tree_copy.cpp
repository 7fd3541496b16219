// The builder tools' tree copy (the AppDir's usr/bin, Sarnfold's template and runtime
// folders) against `cp -a` of the same tree, in the same run, taken in turns (the order
// swapping every round): 64,000 empty folders (40 × 40 × 40), and 5,000 files of 10 KB,
// 50 to a folder; and the kit's folder copy of the 64,000 folders. Both copies of a folder of 8,000 links
// to files, whose targets' content they copy, against `cp -rL`, which does the same. Prints the medians with
// their ranges and the median of the rounds' ratios.
//   build/bin/bench_tree_copy [runs] [links]     ("links": the 8,000 links' rows alone)
#include "bench/common/PairedRuns.h"
#include "bench/tools/BenchTree.h"
#include "kit/KitFolders.h"
#include "tools/common/TreeCopy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;
using namespace benchtree;

namespace {

void MakeFiles(const fs::path& root) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const fs::path folder = root / ("dir" + std::to_string(i / 50));
        fs::create_directories(folder);
        WriteFile(folder / ("file" + std::to_string(i) + ".dat"), 10 << 10, random, i % 2 == 0);
    }
}

// The builder tools' copy through open folders.
bool ToolsCopy(const fs::path& source, const fs::path& into) {
    return toolparts::TreeCopy().Copy(source.string(), toolparts::OpenFolder::AtPath(into.string()));
}

// The kit's folder copy, which the runtime and the console use.
bool KitCopy(const fs::path& source, const fs::path& into) {
    return ViewConst::CopyFolder(fw::Text(source.string()), fw::Text(into.string()));
}

// 8,000 links in one folder, each to a file of its own outside it.
void MakeLinks(const fs::path& root) {
    std::mt19937_64 random(9);
    fs::create_directories(root / "targets");
    fs::create_directories(root / "links");
    for (int i = 0; i < 8000; ++i) {
        const std::string name = "file" + std::to_string(i);
        WriteFile(root / "targets" / name, 256, random, true);
        fs::create_symlink(root / "targets" / name, root / "links" / name);
    }
}

// Times both copies of the source, round after round; false when a copy failed.
bool Compare(const char* name, bool (*copy)(const fs::path&, const fs::path&), const fs::path& source,
             const fs::path& root, int runs, const char* cpFlags = "-a") {
    pairedruns::Pair pair;
    bool copied = true;
    for (int i = 0; i < runs; ++i) {
        const fs::path ours = root / "ours", theirs = root / "theirs";
        fs::create_directories(ours);
        pair.AddInTurn(
            i, [&] { return pairedruns::Seconds([&] { copied = copy(source, ours) && copied; }); },
            [&] {
                return pairedruns::Seconds([&] {
                    copied = Run({"cp", cpFlags, source.string(), theirs.string()}) && copied;
                });
            });
        fs::remove_all(ours);
        fs::remove_all(theirs);
    }
    pairedruns::Print(name, (std::string("cp ") + cpFlags).c_str(), pair, 1.5);
    return copied;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/bench-treecopy-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const bool linksOnly = argc > 2 && std::string(argv[2]) == "links";
    bool copied = true;
    if (!linksOnly) {
        MakeFolders(root / "folders");
        MakeFiles(root / "files");
        copied = Compare("tree copy, 64,000 empty folders", ToolsCopy, root / "folders", root, runs);
        copied = Compare("tree copy, 5,000 files of 10 KB", ToolsCopy, root / "files", root, runs) && copied;
        copied =
            Compare("kit folder copy, 64,000 empty folders", KitCopy, root / "folders", root, runs) && copied;
    }
    MakeLinks(root / "linked");
    copied =
        Compare("tree copy, 8,000 links to files", ToolsCopy, root / "linked/links", root, runs, "-rL") &&
        copied;
    copied =
        Compare("kit folder copy, 8,000 links to files", KitCopy, root / "linked/links", root, runs, "-rL") &&
        copied;
    if (!copied) std::printf("[a copy failed]\n");
    fs::remove_all(root);
    return copied ? 0 : 1;
}
