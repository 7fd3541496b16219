// The source may not hold what a Sarnfold build writes, whatever the route: each case is
// refused by the record's checks, before anything is written, with the field named and the
// application folder's path; folders that only look alike by name are built.
#include "kit/RecordingModalPresenter.h"
#include "tests/support/TempFolder.h"
#include "tools/assembler/FieldCheck.h"
#include "tools/common/FolderPlace.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Checks that a Sarnfold record is refused when its source and the folder a build writes overlap,
// by equality, nesting or a directory symlink in either direction, and is passed when the folders
// only share the start of a name. Each case builds a Paths pair inside its own fresh test folder
// and hands it to assembler::CheckFieldData with a fixed application file, bin/MyApp. A refused
// case must return false and show exactly one box, with the expected text; a passing case must
// return true and show none.
struct Paths {
    std::string source, output;
};

TEST(SarnfoldSourceHoldsOutput, EveryRouteIsRefusedAndLookAlikesAreBuilt) {
    // Each refusal case expects one of these two texts, chosen by which folder holds the other.
    const std::string inside = toolparts::kOutputInsideSource, holds = toolparts::kSourceInsideOutput;
    const struct {
        const char* what;
        std::function<Paths(const TempFolder&)> make;
        std::string message; // empty: the checks pass
        // When set, the expected box is the message, a blank line, and this path joined to the
        // test folder.
        const char* named;   // the folder named below the message, inside the test folder
    } cases[] = {
        {"the source is the application folder an earlier build made",
         [](const TempFolder& t) {
             // The named path shows the application folder a build writes is the output folder
             // plus the application's name, so out plus MyApp gives out/MyApp, which here is the
             // source itself.
             return Paths{t / "out/MyApp", t / "out"};
         },
         inside, "out/MyApp"},
        {"the source inside the application folder",
         [](const TempFolder& t) {
             fs::create_directories(t / "out/MyApp/Skellet Libs");
             return Paths{t / "out/MyApp/Skellet Libs", t / "out"};
         },
         holds, "out/MyApp"},
        {"the source through a link to the application folder",
         [](const TempFolder& t) {
             fs::create_directory_symlink(t / "out/MyApp", t / "link");
             return Paths{t / "link", t / "out"};
         },
         inside, "out/MyApp"},
        {"the application folder a link into the source",
         [](const TempFolder& t) {
             // The empty out/MyApp made for every case is removed so the link can take its name.
             fs::remove(t / "out/MyApp");
             fs::create_directory_symlink(t / "src/deep", t / "out/MyApp");
             return Paths{t / "src", t / "out"};
         },
         inside, "out/MyApp"},
        {"the output folder through a link inside the source",
         [](const TempFolder& t) {
             // The output is named outside the source but resolves into src/deep, so the check
             // must follow links.
             fs::create_directory_symlink(t / "src/deep", t / "outlink");
             return Paths{t / "src", t / "outlink"};
         },
         inside, nullptr},
        {"equal folders",
         [](const TempFolder& t) {
             return Paths{t / "out", t / "out"};
         },
         inside, nullptr},
        {"the output folder inside the source",
         [](const TempFolder& t) {
             return Paths{t / "src", t / "src/deep"};
         },
         inside, nullptr},
        {"a sibling whose name begins alike",
         [](const TempFolder& t) {
             // As text, out/MyApp2 begins with out/MyApp; the check must compare whole path parts
             // to pass it.
             return Paths{t / "out/MyApp2", t / "out"};
         },
         "", nullptr},
        {"a source beside the output folder whose name begins alike",
         [](const TempFolder& t) {
             fs::create_directories(t / "out2");
             return Paths{t / "out2", t / "out"};
         },
         "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        // Every case gets the same layout in a new folder, so links and removals never carry over
        // between cases.
        fs::create_directories(t / "out/MyApp");
        fs::create_directories(t / "out/MyApp2");
        fs::create_directories(t / "src/deep");
        fs::create_directories(t / "bin");
        const std::string application = t.Write("bin/MyApp", "x");
        const Paths paths = c.make(t);
        RecordingModalPresenter presenter;
        const bool passed = assembler::CheckFieldData(paths.source, application, paths.output);
        EXPECT_EQ(passed, c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(presenter.shown.empty());
            continue;
        }
        ASSERT_EQ(presenter.shown.size(), 1u);
        // For example, the first case expects kOutputInsideSource, then "\n\n", then the test
        // folder's out/MyApp.
        const std::string expected = c.named ? c.message + "\n\n" + (t / c.named) : c.message;
        EXPECT_EQ(presenter.shown[0].message.ToUTF8(), expected);
    }
}

} // namespace
