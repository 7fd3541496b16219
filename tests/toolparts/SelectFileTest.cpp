// The open-file dialog through the framework's dialog hook, and the window placement rule.
#include "tools/common/SelectFile.h"
#include "framework/core/Dialogs.h"
#include "framework/core/System.h"
#include "tests/toolparts/TempTree.h"
#include "tools/common/WindowHooks.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Answers every open-file dialog with `answer` and keeps what it was asked.
class DialogAnswer {
  public:
    // Installing the hook in the constructor makes every open-file dialog asked for while this
    // object lives return `answer` instead of showing a window; the lambda captures `this`, so the
    // object must outlive those calls.
    explicit DialogAnswer(fw::FolderItemPtr answer) {
        fw::SetOpenFileDialogHook([this, answer](const fw::OpenFileDialogOptions& o) {
            // Each call overwrites `asked`, so after a second dialog only the latest options are
            // kept, which the checks after the second call rely on.
            asked = o;
            return answer;
        });
    }
    // Clearing the hook here keeps a later test from calling a lambda whose captured object is
    // gone.
    ~DialogAnswer() { fw::SetOpenFileDialogHook(nullptr); }
    std::optional<fw::OpenFileDialogOptions> asked;
};

TEST(MySelectFile, ReturnsTheChosenFileAndStartsWhereThePathLies) {
    TempTree tree;
    const std::string chosen = tree.Write("app.bin", "x");
    DialogAnswer answer(fw::FolderItem::FromPath(chosen));
    EXPECT_EQ(ViewConst::MySelectFile(chosen, "anyfile"), fw::Text(chosen));
    ASSERT_TRUE(answer.asked);
    EXPECT_EQ(answer.asked->title, fw::Text("Select a file"));
    EXPECT_TRUE(answer.asked->filterPatterns.IsEmpty()) << "\"anyfile\" admits every file";
    ASSERT_TRUE(answer.asked->initialFolder);
    // The start path names a file, so the dialog is told to start in that file's folder, the tree
    // itself.
    EXPECT_EQ(answer.asked->initialFolder->NativePath(), fw::Text(tree.Path()))
        << "a file starts at its folder";

    // A trailing "/" names the folder itself; the initial folder still comes out as the tree's
    // path without the slash.
    ViewConst::MySelectFile(tree.Path() + "/", "anyfile");
    ASSERT_TRUE(answer.asked->initialFolder);
    EXPECT_EQ(answer.asked->initialFolder->NativePath(), fw::Text(tree.Path()));
}

TEST(MySelectFile, AnEmptyStartUsesTheDialogsDefaultAndACancelGivesEmptyText) {
    DialogAnswer cancel(nullptr);
    EXPECT_EQ(ViewConst::MySelectFile("", "anyfile"), fw::Text());
    ASSERT_TRUE(cancel.asked);
    EXPECT_FALSE(cancel.asked->initialFolder);
    // Building the string with length 9 keeps the embedded NUL inside it instead of ending the
    // text at "/bad".
    EXPECT_EQ(ViewConst::MySelectFile(std::string("/bad\0path", 9), "anyfile"), fw::Text());
    EXPECT_FALSE(cancel.asked->initialFolder) << "no item for the start path: the default folder";
}

TEST(UnderToolbar, KeepsTheTopEdgeAt80AndTheHeightOnScreen) {
    // Windows whose top lies above 80 are moved to 80 and cut to this height; with 1000 pixels
    // available the limit is 938.
    const int limit = fw::ScreenAvailableHeight() - 62;
    // Without a display the available height gives no positive limit, so there is nothing to
    // check.
    if (limit <= 0) GTEST_SKIP() << "no display";
    struct Case {
        int top, height;
        int expectedTop, expectedHeight;
    } cases[] = {
        {50, 332, 80, 332},               // moved down, short enough
        {50, limit + 40, 80, limit},      // moved down and shortened
        {-20, limit, 80, limit},          // exactly the limit stays
        {80, limit + 40, 80, limit + 40}, // at 80: left alone
        {300, limit + 40, 300, limit + 40},
    };
    // Each case gets a fresh window at x 33 and width 326, so only the top and height may change.
    for (const Case& c : cases) {
        fw::Window window;
        window.SetPosition(33, c.top);
        window.SetSize(326, c.height);
        ViewConst::UnderToolbar(window);
        EXPECT_EQ(window.Left(), 33);
        EXPECT_EQ(window.Top(), c.expectedTop);
        EXPECT_EQ(window.Width(), 326);
        EXPECT_EQ(window.Height(), c.expectedHeight) << "top " << c.top << ", height " << c.height;
    }
}

} // namespace
