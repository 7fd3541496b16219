// Making folder paths, choosing a folder, deleting and copying trees.
#include "framework/core/Dialogs.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitGlobals.h"
#include "kit/RecordingModalPresenter.h"
#include "kit/VisitedFolders.h"
#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using fw::Text;
using namespace ViewConst;
namespace fs = std::filesystem;

// Each test starts from a fresh ZuAppInit and its own temporary folder, and boxes records every
// modal message, so the tests can check which boxes were shown.
class KitForceDirectories : public ::testing::Test {
  protected:
    void SetUp() override { GlobalsZu::ZuAppInit(); }
    TempFolder tmp;
    RecordingModalPresenter boxes;
};

// Levels are counted from the empty part before the leading separator: for "/home/u/new", 0 and 1
// give "", 2 gives "/home", 3 "/home/u", 4 the whole path, and 5, past the end, "". Without a
// leading separator, "a/b" is whole at 2.
TEST_F(KitForceDirectories, CutsPathsAtTheirSeparators) {
    const Text path("/home/u/new");
    const char* expected[] = {"", "", "/home", "/home/u", "/home/u/new", ""};
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(DirectoryPathExtract(path, n).Bytes(), expected[n]) << n;
    EXPECT_EQ(DirectoryPathExtract(path, -3).Bytes(), "");
    EXPECT_EQ(DirectoryPathExtract(Text("a/b"), 2).Bytes(), "a/b");
}

// With or without a trailing separator and with either flag, every missing level is made and no
// box is shown.
TEST_F(KitForceDirectories, MakesEveryMissingLevel) {
    ForceDirectories(Text(tmp.Path("a/b/c/")), true);
    EXPECT_TRUE(fs::is_directory(tmp.Path("a/b/c")));
    ForceDirectories(Text(tmp.Path("x/y")), false);
    EXPECT_TRUE(fs::is_directory(tmp.Path("x/y")));
    EXPECT_TRUE(boxes.shown.empty());
}

// An existing folder, an empty path and the root each log only FD0 and FD1, and the conflict type
// keeps its 27, so these runs end before it is touched. It is set back to 0 so that later tests
// start clean.
TEST_F(KitForceDirectories, DoesNothingForExistingFoldersAndEmptyPaths) {
    GlobalsZu::gConflictType = 27;
    for (const std::string& p : {tmp.Path(), std::string(), std::string("/")}) {
        kittest::LogCapture log;
        ForceDirectories(Text(p), true);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"FD0", "FD1"})) << p;
    }
    EXPECT_EQ(GlobalsZu::gConflictType, 27);
    GlobalsZu::gConflictType = 0;
}

// For a single missing level the trace starts with FD0 to FD3, passes FD6 and DPE2 and ends with
// FD7.
TEST_F(KitForceDirectories, LogsEachLevel) {
    kittest::LogCapture log;
    ForceDirectories(Text(tmp.Path("n")), false);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"FD0", "FD1", "FD2", "FD3"}));
    EXPECT_EQ(lines.back(), "FD7");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FD6"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DPE2"), lines.end());
}

// A file in the middle of the path stops the run before anything is made under it. With the flag
// true, one OK box names the file's own path and the conflict type becomes 999; with it false, no
// new box appears and the type stays 0.
TEST_F(KitForceDirectories, StopsAtAFileAndNamesIt) {
    fs::create_directory(tmp.Path("a"));
    kittest::WriteBytes(tmp.Path("a/file"), "x");
    GlobalsZu::gConflictType = 5;
    ForceDirectories(Text(tmp.Path("a/file/b/c")), true);
    EXPECT_FALSE(fs::exists(tmp.Path("a/file/b")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message.Bytes(),
              "FILE ALREADY EXISTS.\n\nA file already exists at this path: " + tmp.Path("a/file"));
    EXPECT_EQ(boxes.shown[0].buttons, std::vector<Text>{Text("OK")});
    EXPECT_EQ(GlobalsZu::gConflictType, 999);

    GlobalsZu::gConflictType = 5;
    ForceDirectories(Text(tmp.Path("a/file/b")), false);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(GlobalsZu::gConflictType, 0); // cleared at the start of the run, nothing set
}

// The box names the first level that cannot be made, "ro/x", not the whole path. Write permission
// is given back before the assertions, because a failing ASSERT returns at once and the folder
// must still be removable.
TEST_F(KitForceDirectories, ReportsALevelThatCannotBeMade) {
    if (geteuid() == 0) GTEST_SKIP() << "the administrator may write into a read-only folder";
    fs::create_directory(tmp.Path("ro"));
    chmod(tmp.Path("ro").c_str(), 0555);
    ForceDirectories(Text(tmp.Path("ro/x/y")), true);
    chmod(tmp.Path("ro").c_str(), 0755);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message.Bytes(),
              "VOLUME NOT FOUND.\n\nThis volume does not exist: " + tmp.Path("ro/x"));
}

// The hook stands in for the folder dialog: it records the options it was given and answers with a
// fixed item. TearDown removes it, so it outlives no test.
class KitSelectFolder : public ::testing::Test {
  protected:
    void TearDown() override { fw::SetFolderDialogHook(nullptr); }
    void Answer(fw::FolderItemPtr item) {
        fw::SetFolderDialogHook([this, item](const fw::FolderDialogOptions& o) {
            asked = o;
            return item;
        });
    }
    TempFolder tmp;
    fw::FolderDialogOptions asked;
};

// The chosen folder comes back without a trailing separator, and the start path goes to the dialog
// as its initial folder. A chosen file gives its parent folder, an empty start path gives no
// initial folder, and choosing the root gives an empty text.
TEST_F(KitSelectFolder, ReturnsTheChosenFolderWithoutTrailingSeparator) {
    Answer(fw::FolderItem::FromPath(Text(tmp.Path())));
    EXPECT_EQ(MySelectFolder(Text("/usr"), false).Bytes(), tmp.Path());
    EXPECT_EQ(asked.actionCaption.Bytes(), "Select");
    ASSERT_NE(asked.initialFolder, nullptr);
    EXPECT_EQ(asked.initialFolder->NativePath().Bytes(), "/usr");

    kittest::WriteBytes(tmp.Path("f"), "x");
    Answer(fw::FolderItem::FromPath(Text(tmp.Path("f"))));
    EXPECT_EQ(MySelectFolder(Text(), false).Bytes(), tmp.Path());
    EXPECT_EQ(asked.initialFolder, nullptr);

    Answer(fw::FolderItem::FromPath(Text("/")));
    EXPECT_EQ(MySelectFolder(Text("/usr"), false).Bytes(), "");
}

// On cancel, a false flag gives back the start path and a true one gives an empty text.
TEST_F(KitSelectFolder, CancellingGivesTheStartPathOrNothing) {
    Answer(nullptr);
    EXPECT_EQ(MySelectFolder(Text("/usr/lib"), false).Bytes(), "/usr/lib");
    EXPECT_EQ(MySelectFolder(Text("/usr/lib"), true).Bytes(), "");
}

// The source tree has three levels, and a.txt gets mode 0741 so that copies can be checked for
// keeping it.
class KitTrees : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(tmp.Path("src/sub/deep"));
        kittest::WriteBytes(tmp.Path("src/a.txt"), "A");
        kittest::WriteBytes(tmp.Path("src/sub/b.txt"), "B");
        kittest::WriteBytes(tmp.Path("src/sub/deep/c.txt"), "C");
        chmod(tmp.Path("src/a.txt").c_str(), 0741);
    }
    TempFolder tmp;
};

// Links inside the tree are removed as links, and the file they point to survives. Given with a
// trailing separator, a link to a folder is itself removed and its target kept. A missing path and
// an empty text are passed without effect, and a plain file is deleted.
TEST_F(KitTrees, DeletesATreeButNeverALinksTarget) {
    fs::create_directory(tmp.Path("outside"));
    kittest::WriteBytes(tmp.Path("outside/keep.txt"), "K");
    fs::create_directory_symlink(tmp.Path("outside"), tmp.Path("src/sub/link"));
    fs::create_symlink(tmp.Path("outside/keep.txt"), tmp.Path("src/filelink"));
    DeleteFolderOrApp(Text(tmp.Path("src")));
    EXPECT_FALSE(fs::exists(tmp.Path("src")));
    EXPECT_EQ(TempFolder::Read(tmp.Path("outside/keep.txt")), "K");

    fs::create_directory_symlink(tmp.Path("outside"), tmp.Path("link"));
    DeleteFolderOrApp(Text(tmp.Path("link/")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.Path("link"))));
    EXPECT_TRUE(fs::exists(tmp.Path("outside/keep.txt")));

    DeleteFolderOrApp(Text(tmp.Path("missing")));
    DeleteFolderOrApp(Text());
    kittest::WriteBytes(tmp.Path("single"), "s");
    DeleteFolderOrApp(Text(tmp.Path("single")));
    EXPECT_FALSE(fs::exists(tmp.Path("single")));
}

// Into a new folder, every level is copied and a file's mode bits are kept.
TEST_F(KitTrees, CopiesATreeIntoANewFolder) {
    EXPECT_TRUE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("dst"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/a.txt")), "A");
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/sub/deep/c.txt")), "C");
    EXPECT_EQ(kittest::ModeOf(tmp.Path("dst/a.txt")), 0741);
}

// Merging into an existing folder keeps files the source lacks and replaces existing ones
// entirely: "old and longer" becomes exactly "A".
TEST_F(KitTrees, CopiesIntoAnExistingFolderReplacingFiles) {
    fs::create_directories(tmp.Path("dst/sub"));
    kittest::WriteBytes(tmp.Path("dst/other.txt"), "O");
    kittest::WriteBytes(tmp.Path("dst/a.txt"), "old and longer");
    kittest::WriteBytes(tmp.Path("dst/sub/b.txt"), "old");
    EXPECT_TRUE(CopyFolder(Text(tmp.Path("src/")), Text(tmp.Path("dst/"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/other.txt")), "O");
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/a.txt")), "A");
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/sub/b.txt")), "B");
}

// A folder standing where a file should go makes the copy report false, yet it is neither replaced
// nor filled, and the other files are still copied. A file as the target, a target whose parent is
// missing and an empty source all give false.
TEST_F(KitTrees, ReportsAFailedCopyAndCopiesTheRest) {
    fs::create_directories(tmp.Path("dst/a.txt")); // a folder where a file should go
    kittest::WriteBytes(tmp.Path("dst/a.txt/inside"), "I");
    EXPECT_FALSE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("dst"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/a.txt/inside")), "I");
    EXPECT_FALSE(fs::exists(tmp.Path("dst/a.txt/a.txt")));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/sub/deep/c.txt")), "C");

    kittest::WriteBytes(tmp.Path("file"), "x");
    EXPECT_FALSE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("file"))));
    EXPECT_FALSE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("missing/dst"))));
    EXPECT_FALSE(CopyFolder(Text(), Text(tmp.Path("x"))));
}

// A link to a folder outside is copied as a real folder. A link back to the source is left out, so
// the copy ends, and a dangling link is not copied.
TEST_F(KitTrees, FollowsLinksButNotInCircles) {
    fs::create_directory(tmp.Path("outside"));
    kittest::WriteBytes(tmp.Path("outside/o.txt"), "O");
    fs::create_directory_symlink(tmp.Path("outside"), tmp.Path("src/linked"));
    fs::create_directory_symlink(tmp.Path("src"), tmp.Path("src/sub/loop"));
    fs::create_symlink(tmp.Path("nowhere"), tmp.Path("src/dangling"));
    EXPECT_TRUE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("dst"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/linked/o.txt")), "O");
    EXPECT_FALSE(fs::is_symlink(tmp.Path("dst/linked")));
    EXPECT_FALSE(fs::exists(tmp.Path("dst/sub/loop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.Path("dst/dangling"))));
}

// The folders on the way down are forgotten on the way up: a folder reached through two
// links is copied under both names, while every folder already filled stays out.
TEST_F(KitTrees, CopiesAFolderReachedTwiceUnderBothNames) {
    fs::create_directory(tmp.Path("shared"));
    kittest::WriteBytes(tmp.Path("shared/s.txt"), "S");
    fs::create_directory_symlink(tmp.Path("shared"), tmp.Path("src/one"));
    fs::create_directory_symlink(tmp.Path("shared"), tmp.Path("src/sub/two"));
    EXPECT_TRUE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("dst"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/one/s.txt")), "S");
    EXPECT_EQ(TempFolder::Read(tmp.Path("dst/sub/two/s.txt")), "S");
}

// Identities are pairs whose first value tells devices apart, so (2, 10) is not (1, 10). Enter
// marks a folder only until Leave, while Fill marks it for good.
TEST(VisitedFoldersRule, AncestorsUntilLeftFilledFoldersForGood) {
    VisitedFolders visited;
    const FileIdentity a(1, 10), b(1, 11), c(2, 10);
    visited.Enter(a);
    visited.Fill(b);
    EXPECT_TRUE(visited.Seen(a));
    EXPECT_TRUE(visited.Seen(b));
    EXPECT_FALSE(visited.Seen(c)); // same inode on another device
    visited.Leave(a);
    visited.Leave(b); // a filled folder is not an ancestor: leaving it changes nothing
    EXPECT_FALSE(visited.Seen(a));
    EXPECT_TRUE(visited.Seen(b));
}

// A target inside the source is filled once and not copied into itself again. The source as its
// own target, given with a trailing separator, gives false and leaves the source as it was.
TEST_F(KitTrees, NeverCopiesAFolderIntoItself) {
    EXPECT_TRUE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("src/copy"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("src/copy/a.txt")), "A");
    EXPECT_FALSE(fs::exists(tmp.Path("src/copy/copy")));
    EXPECT_FALSE(CopyFolder(Text(tmp.Path("src")), Text(tmp.Path("src/"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("src/a.txt")), "A");
}

// CopyFileB first clears what the target holds: the folder's old inner level is gone and the copy
// of the source tree takes its place. A file target is overwritten with the source's bytes and
// mode, and a missing or empty source gives false.
TEST_F(KitTrees, ReplacesAnItemByACopy) {
    fs::create_directories(tmp.Path("old/inner"));
    kittest::WriteBytes(tmp.Path("old/inner/x"), "X");
    EXPECT_TRUE(CopyFileB(Text(tmp.Path("src")), Text(tmp.Path("old"))));
    EXPECT_FALSE(fs::exists(tmp.Path("old/inner")));
    EXPECT_EQ(TempFolder::Read(tmp.Path("old/sub/b.txt")), "B");

    kittest::WriteBytes(tmp.Path("target.txt"), "previous content");
    EXPECT_TRUE(CopyFileB(Text(tmp.Path("src/a.txt")), Text(tmp.Path("target.txt"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("target.txt")), "A");
    EXPECT_EQ(kittest::ModeOf(tmp.Path("target.txt")), 0741);

    EXPECT_FALSE(CopyFileB(Text(tmp.Path("missing")), Text(tmp.Path("new"))));
    EXPECT_FALSE(CopyFileB(Text(), Text(tmp.Path("new"))));
}

// A target that is the source itself, or a folder holding the source, is refused with false, since
// clearing it first would delete the source.
TEST_F(KitTrees, NeverDeletesTheSourceWhileClearingTheTarget) {
    EXPECT_FALSE(CopyFileB(Text(tmp.Path("src/a.txt")), Text(tmp.Path("src/a.txt"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("src/a.txt")), "A");
    EXPECT_FALSE(CopyFileB(Text(tmp.Path("src/sub")), Text(tmp.Path("src"))));
    EXPECT_EQ(TempFolder::Read(tmp.Path("src/sub/b.txt")), "B");
    // A link to the source is only a link: it is replaced, the source stays.
    fs::create_symlink(tmp.Path("src/a.txt"), tmp.Path("alias"));
    EXPECT_TRUE(CopyFileB(Text(tmp.Path("src/a.txt")), Text(tmp.Path("alias"))));
    EXPECT_FALSE(fs::is_symlink(tmp.Path("alias")));
    EXPECT_EQ(TempFolder::Read(tmp.Path("alias")), "A");
    EXPECT_EQ(TempFolder::Read(tmp.Path("src/a.txt")), "A");
}
