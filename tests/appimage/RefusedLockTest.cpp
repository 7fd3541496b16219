// Both tools on a file system that refuses locks (run with a library loaded first that makes
// every flock fail with ENOLCK): the box says that cause, not that another build writes, and
// nothing is left in the output folder. Skipped unless run so.
#include "kit/RecordingModalPresenter.h"
#include "tests/appimage/AppImageTestSupport.h"
#include "tests/support/ShownMessages.h"
#include "tools/appimage/AppImageBuild.h"
#include "tools/assembler/OutputFolderBuild.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(RefusedLock, BothToolsSayTheCause) {
    if (!std::getenv("SUITE_REFUSED_LOCK")) GTEST_SKIP() << "runs with every lock refused";
    AppImageWorkspace w;
    RecordingModalPresenter presenter;
    fs::create_directories(w.tmp / "tool/Skellet/Skellet Libs");
    EXPECT_FALSE(assembler::OutputFolderBuild(w.source, "/apps/App", w.output, w.tmp / "tool/").Run());
    EXPECT_FALSE(appimage::AppImageBuild(w.project).Run());
    const std::vector<std::string> shown = ShownMessages(presenter);
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& message : shown) {
        EXPECT_NE(message.find("refuses the lock that keeps builds apart (No locks available)"),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.find("Another build"), std::string::npos) << message;
    }
    EXPECT_TRUE(fs::is_empty(w.output)) << "nothing is left";
}

} // namespace
