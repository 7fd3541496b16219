// "->" and "Show Database" hand their path to the desktop's default handler (a stand-in
// that records it), never run it, and hand over a path where nothing exists as well.
#include "tools/common/ToolHandlers.h"
#include "tests/toolparts/FakeOpener.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(OpenFolder, HandsThePathToTheDefaultHandlerAndNeverRunsIt) {
    FakeOpener opener;
    TempTree tree;
    const std::string ran = tree / "ran";
    const std::string program = tree.Write("program", "#!/bin/sh\ntouch '" + ran + "'\n");
    chmod(program.c_str(), 0755);
    const std::string missing = tree / "not there/out";
    toolhandlers::OpenFolder(fw::Text(program));
    toolhandlers::OpenFolder(fw::Text(missing));
    toolhandlers::OpenFolder(fw::Text());
    // The two openers run side by side: their lines come in either order.
    std::vector<std::string> opened = opener.Opened(2);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{missing, program}));
    EXPECT_FALSE(TempTree::Exists(ran)) << "the program ran";
}

} // namespace
