// Moving and copying files on temporary trees, on one file system and across two.
#include "tools/common/FileTransfer.h"
#include "tests/toolparts/TempTree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ViewConst::CopyFile;
using ViewConst::RenameFile;

// Puts another call in rename(2)'s place for one test.
class RenameCallGuard {
  public:
    // Installs the replacement through toolparts::SetRenameCall, and the destructor passes nullptr
    // back. The replacement therefore ends when the guard leaves scope, even when an ASSERT ends
    // the test early.
    explicit RenameCallGuard(toolparts::RenameCall call) { toolparts::SetRenameCall(call); }
    ~RenameCallGuard() { toolparts::SetRenameCall(nullptr); }
};

// Fails the way rename(2) does, returning -1 with errno set, here to EXDEV (the cross-device
// error). The test at the end uses it to force RenameFile onto its copy path inside one tree.
int FailCrossDevice(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

// EACCES stands for any error other than EXDEV. RenameFile must report it as a failure and make no
// copy.
int FailDenied(const char*, const char*) {
    errno = EACCES;
    return -1;
}

// A writable root on another file system than /tmp: /var/tmp when it is one, else /dev/shm.
std::string OtherFileSystem() {
    // Roots are compared by device number. A root qualifies only if its device is known (nonzero),
    // differs from /tmp's and is writable. If /var/tmp shares /tmp's device, /dev/shm is tried
    // next. An empty result makes the callers skip.
    const dev_t tmp = TempTree::Device("/tmp");
    for (const char* root : {"/var/tmp", "/dev/shm"}) {
        const dev_t dev = TempTree::Device(root);
        if (dev != 0 && dev != tmp && access(root, W_OK) == 0) return root;
    }
    return "";
}

// The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits, so 0750 compares directly. It returns -1 when stat fails, so a missing file never matches
// a mode.
int Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// ---- CopyFile ----

TEST(CopyFile, ReplacesAnExistingTargetAndKeepsTheSourceAndItsMode) {
    // The source holds an embedded NUL (9 bytes), so a copy that stopped at the first NUL would
    // fail. The target is longer than the source, so the copy must also shorten it.
    TempTree tree;
    const std::string from = tree.Write("a.bin", std::string("new\0bytes", 9));
    chmod(from.c_str(), 0750);
    const std::string to = tree.Write("b.bin", "an older and longer content");
    EXPECT_TRUE(CopyFile(from, to));
    EXPECT_EQ(TempTree::Read(to), std::string("new\0bytes", 9));
    EXPECT_EQ(TempTree::Read(from), std::string("new\0bytes", 9));
    EXPECT_EQ(Mode(to), 0750);
    EXPECT_EQ(tree.Count(), 2u) << "no temporary file is left behind";
}

// The file's own path, "/./", "//", a symlink and a hard link all reach the same file. Each copy
// must succeed and must not truncate it.
TEST(CopyFile, OntoItselfUnderAnySpellingLeavesTheFileIntact) {
    TempTree tree;
    const std::string file = tree.Write("same.txt", "keep me");
    ASSERT_EQ(symlink(file.c_str(), (tree / "link.txt").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), (tree / "hard.txt").c_str()), 0);
    const std::string spellings[] = {file, tree.Path() + "/./same.txt", tree.Path() + "//same.txt",
                                     tree / "link.txt", tree / "hard.txt"};
    for (const std::string& target : spellings) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(CopyFile(file, target));
        EXPECT_EQ(TempTree::Read(file), "keep me");
    }
    // The source is now the symlink and the target is the real path.
    EXPECT_TRUE(CopyFile(tree / "link.txt", file)) << "the other way round";
    EXPECT_EQ(TempTree::Read(file), "keep me");
}

// Every case must return false and leave t.txt holding "target".
TEST(CopyFile, RefusesWhatIsNoFileCopyAndLeavesTheTarget) {
    TempTree tree;
    const std::string source = tree.Write("s.txt", "source");
    const std::string target = tree.Write("t.txt", "target");
    ASSERT_EQ(mkdir((tree / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string from, to;
    } cases[] = {
        {"", target},                 // empty source
        {source, ""},                 // empty target
        {tree / "missing", target},   // no source file
        {tree / "folder", target},    // a folder is no file
        {tree / "fifo", target},      // neither is a FIFO
        {source, tree / "folder"},    // a folder target is not replaced
        {source, tree / "no/such/t"}, // the target's folder is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_FALSE(CopyFile(c.from, c.to));
        EXPECT_EQ(TempTree::Read(target), "target");
    }
    // The folder-target case must not have put a file inside the folder either.
    EXPECT_TRUE(std::filesystem::is_empty(tree / "folder"));
}

TEST(CopyFile, AFailedReadLeavesTheOldTargetInPlace) {
    // /proc/self/mem is a regular file whose first page cannot be read (EIO).
    TempTree tree;
    const std::string target = tree.Write("t.txt", "old target");
    EXPECT_FALSE(CopyFile("/proc/self/mem", target));
    EXPECT_EQ(TempTree::Read(target), "old target");
    // A count of 1 means only t.txt is left in the tree.
    EXPECT_EQ(tree.Count(), 1u) << "the unfinished temporary file is removed";
}

// "here" lies in the default temporary root and "there" lies under the second file system's root.
TEST(CopyFile, CopiesAcrossFileSystems) {
    const std::string other = OtherFileSystem();
    if (other.empty()) GTEST_SKIP() << "no second file system here";
    TempTree here, there(other);
    const std::string from = here.Write("a.txt", "across");
    const std::string to = there.Write("a.txt", "old");
    EXPECT_TRUE(CopyFile(from, to));
    EXPECT_EQ(TempTree::Read(to), "across");
    EXPECT_EQ(TempTree::Read(from), "across");
}

// ---- RenameFile ----

TEST(RenameFile, MovesOntoAnExistingTargetOnOneFileSystem) {
    // On one file system the target is replaced and the source is gone.
    TempTree tree;
    const std::string from = tree.Write("x.zip", "archive");
    const std::string to = tree.Write("SkelletData2", "earlier archive");
    EXPECT_TRUE(RenameFile(from, to));
    EXPECT_EQ(TempTree::Read(to), "archive");
    EXPECT_FALSE(TempTree::Exists(from));
}

// On a case-sensitive file system these are two distinct files. RenameFile still returns false and
// changes neither of them.
TEST(RenameFile, PathsEqualIgnoringCaseAreLeftAlone) {
    TempTree tree;
    const std::string lower = tree.Write("x.txt", "lower");
    const std::string upper = tree.Write("X.TXT", "upper");
    EXPECT_FALSE(RenameFile(lower, upper));
    EXPECT_EQ(TempTree::Read(lower), "lower");
    EXPECT_EQ(TempTree::Read(upper), "upper");
}

TEST(RenameFile, ReportsTheRealOutcome) {
    TempTree tree;
    const std::string source = tree.Write("s.txt", "source");
    const std::string target = tree.Write("t.txt", "target");
    // The folder is given a file so that its survival shows it was not replaced.
    ASSERT_EQ(mkdir((tree / "full").c_str(), 0755), 0);
    tree.Write("full/inside", "x");
    EXPECT_FALSE(RenameFile("", target));
    EXPECT_FALSE(RenameFile(source, ""));
    EXPECT_FALSE(RenameFile(tree / "missing", target));
    EXPECT_FALSE(RenameFile(source, tree / "no/such/t.txt")) << "the target's folder is missing";
    EXPECT_FALSE(RenameFile(source, tree / "full")) << "a folder is not replaced by a file";
    EXPECT_EQ(TempTree::Read(source), "source");
    EXPECT_EQ(TempTree::Read(target), "target");
    EXPECT_EQ(TempTree::Read(tree / "full/inside"), "x");
}

// The target is the same file under another spelling. The call returns true and the file keeps its
// content.
TEST(RenameFile, OntoAnotherSpellingOfItselfKeepsTheFile) {
    TempTree tree;
    const std::string file = tree.Write("f.txt", "keep me");
    EXPECT_TRUE(RenameFile(file, tree.Path() + "/./f.txt"));
    EXPECT_EQ(TempTree::Read(file), "keep me");
}

// This runs on either layout, so the last check follows sameDevice. With one device the source is
// moved away, so Exists is false. With two devices it is copied and kept, so Exists is true.
TEST(RenameFile, BetweenTmpAndVarTmp) {
    TempTree tmp("/tmp"), varTmp("/var/tmp");
    const bool sameDevice = TempTree::Device("/tmp") == TempTree::Device("/var/tmp");
    std::cout << "/tmp and /var/tmp are " << (sameDevice ? "one file system" : "two file systems")
              << " here\n";
    const std::string from = tmp.Write("a.txt", "payload");
    const std::string to = varTmp.Write("b.txt", "old");
    EXPECT_TRUE(RenameFile(from, to));
    EXPECT_EQ(TempTree::Read(to), "payload");
    // A move across file systems is a copy that leaves the source.
    EXPECT_EQ(TempTree::Exists(from), !sameDevice);
}

TEST(RenameFile, AcrossFileSystemsCopiesAndKeepsTheSource) {
    const std::string other = OtherFileSystem();
    if (other.empty()) GTEST_SKIP() << "no second file system here";
    TempTree here, there(other);
    const std::string from = here.Write("a.txt", "payload");
    const std::string to = there.Write("b.txt", "old");
    EXPECT_TRUE(RenameFile(from, to)) << "to " << other;
    EXPECT_EQ(TempTree::Read(to), "payload");
    EXPECT_EQ(TempTree::Read(from), "payload");
    // A count of 1 means the target was replaced and no temporary file remains beside it.
    EXPECT_EQ(there.Count(), 1u);
}

TEST(RenameFile, ACrossDeviceErrorFallsBackToACopy) {
    // With every rename reporting EXDEV, the copy fallback runs even on one file system, which is
    // why the source stays.
    RenameCallGuard forced(FailCrossDevice);
    TempTree tree;
    const std::string from = tree.Write("a.txt", "payload");
    const std::string to = tree.Write("b.txt", "old");
    EXPECT_TRUE(RenameFile(from, to));
    EXPECT_EQ(TempTree::Read(to), "payload");
    EXPECT_EQ(TempTree::Read(from), "payload");
    // The fallback copy fails when the target's folder is missing, and says so.
    EXPECT_FALSE(RenameFile(from, tree / "missing/b.txt"));
}

TEST(RenameFile, AnyOtherErrorIsAFailureWithoutACopy) {
    // Target still "old" and source still present show that no copy was attempted.
    RenameCallGuard forced(FailDenied);
    TempTree tree;
    const std::string from = tree.Write("a.txt", "payload");
    const std::string to = tree.Write("b.txt", "old");
    EXPECT_FALSE(RenameFile(from, to));
    EXPECT_EQ(TempTree::Read(to), "old");
    EXPECT_EQ(TempTree::Read(from), "payload");
}

} // namespace
