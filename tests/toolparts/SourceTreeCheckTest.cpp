// The builder tools' source check on real trees: entries that cannot be taken whole are
// named wherever they sit, hidden top-level entries count only when the walk takes them,
// and an ordinary tree with links to files and folders passes.
#include "tools/common/SourceTreeCheck.h"
#include "tests/support/SpecialEntries.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using toolparts::SourceTreeProblem;
using toolparts::TopLevelHidden;

// Builds a tree that should pass: nested folders, a file two levels down, a relative link to a
// file, an absolute link to a folder outside the source, and a link from the source to its own sub
// folder.
struct SourceTree {
    SourceTree() {
        fs::create_directories(source + "/sub/deeper");
        fs::create_directories(tmp / "elsewhere");
        tmp.Write("src/top.txt", "t");
        tmp.Write("src/sub/deeper/f", "f");
        tmp.Write("elsewhere/g", "g");
        // The target is taken relative to the link's own folder, so "../top.txt" reaches
        // src/top.txt.
        fs::create_symlink("../top.txt", source + "/sub/to-file");
        fs::create_symlink(tmp / "elsewhere", source + "/sub/to-folder");
        // A walk that followed this link would reach sub a second time through another name.
        fs::create_symlink("sub", source + "/sibling");
    }
    // `tmp` is declared before `source` so that it is already constructed when `source` is
    // computed from it.
    TempFolder tmp;
    std::string source = tmp / "src";
};

TEST(SourceTreeCheck, AnOrdinaryTreeWithLinksPasses) {
    SourceTree t;
    // A hidden regular file at the top level is ordinary content, so neither mode reports it.
    t.tmp.Write("src/.hidden", "h");
    EXPECT_EQ(SourceTreeProblem(t.source, TopLevelHidden::Walked), "");
    EXPECT_EQ(SourceTreeProblem(t.source, TopLevelHidden::LeftOut), "");
    EXPECT_EQ(SourceTreeProblem(t.tmp / "src/top.txt", TopLevelHidden::Walked),
              "\"" + (t.tmp / "src/top.txt") + "\" is not a folder");
}

TEST(SourceTreeCheck, EntriesThatCannotBeTakenWholeAreNamed) {
    // A fresh tree for each case keeps entries from earlier cases out of the report.
    for (const SpecialCase& c : kSpecialCases) {
        SourceTree t;
        const std::string path = t.source + "/sub/deeper/" + c.name;
        MakeSpecialEntry(c.kind, path);
        for (TopLevelHidden hidden : {TopLevelHidden::Walked, TopLevelHidden::LeftOut}) {
            const std::string problem = SourceTreeProblem(t.source, hidden);
            // The entry lies two levels down, so both modes must name it; find is used because the
            // report may carry more text than this one entry.
            EXPECT_NE(problem.find(path + c.says), std::string::npos) << c.name << ": " << problem;
        }
    }
}

TEST(SourceTreeCheck, HiddenTopLevelEntriesCountOnlyWhenWalked) {
    for (const SpecialCase& c : kSpecialCases) {
        SourceTree t;
        const std::string path = t.source + "/." + c.name;
        MakeSpecialEntry(c.kind, path);
        EXPECT_EQ(SourceTreeProblem(t.source, TopLevelHidden::LeftOut), "") << c.name;
        const std::string problem = SourceTreeProblem(t.source, TopLevelHidden::Walked);
        EXPECT_NE(problem.find(path + c.says), std::string::npos) << c.name << ": " << problem;
    }
    SourceTree t;
    // The FIFO sits inside sub, so its leading dot does not take it out of the check.
    MakeSpecialEntry(SpecialKind::Fifo, t.source + "/sub/.inner-pipe");
    EXPECT_NE(SourceTreeProblem(t.source, TopLevelHidden::LeftOut).find("/sub/.inner-pipe\" is a FIFO"),
              std::string::npos)
        << "only the top level's hidden entries are left out";
}

TEST(SourceTreeCheck, ALinkToAFifoIsNamedAsALinkAndTheFailureLeadsTheLine) {
    SourceTree t;
    // The FIFO lies outside the source, so only the link inside the tree brings it into the check,
    // and the message names the link.
    MakeSpecialEntry(SpecialKind::Fifo, t.tmp / "outside-pipe");
    fs::create_symlink(t.tmp / "outside-pipe", t.source + "/sub/pipe-link");
    testing::internal::CaptureStderr();
    // The captured line shows the trailing period of the given text dropped and ": " joining it to
    // the problem.
    EXPECT_FALSE(toolparts::SourceTreeWhole(t.source, TopLevelHidden::Walked, "Cannot Create bin folder."));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot Create bin folder: the link \"" + t.source + "/sub/pipe-link\" leads to a FIFO\n");
    // Capturing again before the second call keeps its output apart from the first.
    testing::internal::CaptureStderr();
    // With the link gone only ordinary entries remain, so the check passes and writes nothing.
    fs::remove(t.source + "/sub/pipe-link");
    EXPECT_TRUE(toolparts::SourceTreeWhole(t.source, TopLevelHidden::Walked, "Cannot Create bin folder."));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
