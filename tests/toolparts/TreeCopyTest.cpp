// Tree copies through open folders: every legal name, entries that fail named, and links
// at the destination never followed.
#include "tools/common/TreeCopy.h"
#include "tests/support/Leftovers.h"
#include "tests/toolparts/TempTree.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using toolparts::OpenFolder;
using toolparts::TreeCopy;

// A chain of folders below `top` whose whole path passes PATH_MAX, made through descriptors;
// returns the first path too long to name. Removed through descriptors too.
std::string MakeTooDeep(const std::string& top) {
    const std::string name(200, 'd');
    std::string path = top;
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && path.size() < PATH_MAX) {
        path += "/" + name;
        const int next =
            mkdirat(fd, name.c_str(), 0755) == 0 ? openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY) : -1;
        close(fd);
        fd = next;
    }
    if (fd >= 0) close(fd);
    return path;
}

// While it lives, this thread reaches files as an unprivileged user that owns the tree (root
// only; any other user is left as it is), so that a mode of 0 denies even root.
class FileAccessAs {
  public:
    explicit FileAccessAs(const std::string& tree) : root_(geteuid() == 0) {
        if (!root_) return;
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            lchown(entry.path().c_str(), kNobody, kNobody);
        lchown(tree.c_str(), kNobody, kNobody);
        setfsgid(kNobody);
        setfsuid(kNobody);
    }
    ~FileAccessAs() {
        if (!root_) return;
        setfsuid(0);
        setfsgid(0);
    }
    FileAccessAs(const FileAccessAs&) = delete;
    FileAccessAs& operator=(const FileAccessAs&) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

class TreeCopyTest : public ::testing::Test {
  protected:
    ~TreeCopyTest() override { OpenFolder::AtPath(tree_.Path()).Remove("src"); }
    std::string Source(const std::string& name) { return tree_ / ("src/" + name); }
    TempTree tree_;
    const std::string source_ = tree_ / "src", copy_ = tree_ / "copy";
    OpenFolder destination_ =
        (fs::create_directories(source_), fs::create_directories(copy_), OpenFolder::AtPath(tree_ / "copy"));
};

TEST_F(TreeCopyTest, NamesUpToTheLongestLegalOneCopy) {
    for (size_t length : {1u, 240u, 241u, 250u, 254u, 255u}) {
        const std::string name(length, 'n');
        const std::string folder(length, 'f');
        fs::create_directories(Source(folder));
        tree_.Write("src/" + name, "file " + std::to_string(length));
        tree_.Write("src/" + folder + "/" + name, "inner");
        TreeCopy copy;
        EXPECT_TRUE(copy.Copy(source_, destination_)) << length << ": " << copy.Problem();
        EXPECT_EQ(TempTree::Read(copy_ + "/" + name), "file " + std::to_string(length));
        EXPECT_EQ(TempTree::Read(copy_ + "/" + folder + "/" + name), "inner");
    }
    EXPECT_EQ(tree_.Count(), 2u) << "no temporary entry is left beside the folders";
    const std::string tooLong(256, 'x');
    EXPECT_FALSE(destination_.WriteFile(tooLong, "x", 0644));
    EXPECT_EQ(errno, ENAMETOOLONG) << "a name past the limit fails as itself, not through a temporary name";
}

// An entry that fails stops nothing else, but the copy is false and names the entry.
TEST_F(TreeCopyTest, AnEntryThatCannotBeReadFailsTheCopyAndIsNamed) {
    tree_.Write("src/a.txt", "a");
    tree_.Write("src/z.txt", "z");
    fs::create_directories(Source("deep"));
    const std::string tooDeep = MakeTooDeep(Source("deep"));
    TreeCopy copy("Cannot Copy It.");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(copy.Copy(source_, destination_));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(copy.Problem(), "cannot copy \"" + tooDeep + "\": File name too long");
    EXPECT_EQ(err, "Cannot Copy It: " + copy.Problem() + "\n");
    EXPECT_EQ(TempTree::Read(copy_ + "/a.txt"), "a");
    EXPECT_EQ(TempTree::Read(copy_ + "/z.txt"), "z") << "the entries after it are copied";
}

TEST_F(TreeCopyTest, AnEntryItsOwnerCannotReadFailsTheCopy) {
    fs::create_directories(Source("closed"));
    tree_.Write("src/closed/inside", "i");
    tree_.Write("src/secret", "s");
    chmod(Source("secret").c_str(), 0);
    chmod(Source("closed").c_str(), 0);
    // Root reads a file of mode 0: the copy then runs with another user's file access.
    const FileAccessAs other(tree_.Path());
    TreeCopy copy;
    EXPECT_FALSE(copy.Copy(source_, destination_));
    chmod(Source("closed").c_str(), 0755);
    EXPECT_EQ(copy.Problem(), "cannot copy \"" + Source("closed") + "\": Permission denied");
}

TEST_F(TreeCopyTest, ADanglingLinkAndAWayBackIntoTheTreeArePassedOver) {
    fs::create_directories(Source("sub"));
    tree_.Write("src/sub/f", "f");
    fs::create_symlink(tree_ / "nowhere", Source("gone"));
    fs::create_symlink(source_, Source("sub/back"));
    TreeCopy copy;
    EXPECT_TRUE(copy.Copy(source_, destination_)) << copy.Problem();
    EXPECT_FALSE(TempTree::Exists(copy_ + "/gone"));
    EXPECT_EQ(TempTree::Read(copy_ + "/sub/f"), "f");
    EXPECT_FALSE(TempTree::Exists(copy_ + "/sub/back")) << "the way back into the tree is not walked";
}

// Many folders side by side, and a folder reached twice by two links: each sibling is
// copied (only folders on the way down are passed over, not folders copied before).
TEST_F(TreeCopyTest, FoldersCopiedBeforeAreCopiedAgainUnderAnotherName) {
    for (int i = 0; i < 300; ++i)
        fs::create_directories(Source("many/" + std::to_string(i)));
    fs::create_directories(tree_ / "shared");
    tree_.Write("shared/s", "s");
    fs::create_symlink(tree_ / "shared", Source("one"));
    fs::create_symlink(tree_ / "shared", Source("two"));
    TreeCopy copy;
    EXPECT_TRUE(copy.Copy(source_, destination_)) << copy.Problem();
    EXPECT_TRUE(fs::is_directory(copy_ + "/many/299"));
    EXPECT_EQ(TempTree::Read(copy_ + "/one/s"), "s");
    EXPECT_EQ(TempTree::Read(copy_ + "/two/s"), "s");
}

TEST(OpenFolder, AnExecutableGetsTheNewFileBitsAndExecuteForAll) {
    TempTree tree;
    const OpenFolder folder = OpenFolder::AtPath(tree.Path());
    const mode_t saved = umask(0);
    for (const auto& [mask, mode] : {std::pair{022, 0755}, {027, 0751}, {077, 0711}, {0, 0777}}) {
        umask(static_cast<mode_t>(mask));
        EXPECT_TRUE(folder.WriteExecutable("run", "#!/bin/sh\n"));
        struct stat st {};
        ASSERT_EQ(lstat((tree / "run").c_str(), &st), 0);
        EXPECT_EQ(static_cast<int>(st.st_mode & 07777), mode) << "umask " << mask;
    }
    umask(saved);
    EXPECT_EQ(TempTree::Read(tree / "run"), "#!/bin/sh\n");
    EXPECT_EQ(tree.Count(), 1u);
}

TEST(OpenFolder, APrivateFolderIsOnlyItsOwners) {
    TempTree tree;
    const OpenFolder folder = OpenFolder::AtPath(tree.Path());
    std::string name;
    const OpenFolder own = folder.PrivateFolder(name);
    ASSERT_TRUE(own.IsOpen());
    EXPECT_LE(name.size(), 32u);
    struct stat st {};
    ASSERT_EQ(lstat((tree / name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(own.WriteFile("f", "x", 0644));
    EXPECT_EQ(TempTree::Read(own.PathOf("f")), "x") << "a program reaches it through the open folder";
}

// A private folder left by a build that ended while its tool wrote is removed by the next
// one: only a folder it can prove its own (its exact name, this user's, its mark naming it,
// its lock free). Everything else that looks like one stays, with what it holds.
TEST(OpenFolder, OnlyAPrivateFolderProvenALeftoverIsRemoved) {
    using testsupport::LeftoverKind;
    TempTree tree, elsewhere;
    const std::vector<testsupport::LeftoverCase> cases = testsupport::LeftoverCases(LeftoverKind::Folder);
    std::vector<int> held; // the living build's folder stays open
    for (const auto& c : cases)
        ASSERT_TRUE(testsupport::MakeLeftover(c, LeftoverKind::Folder, tree.Path(), elsewhere.Path(), held))
            << c.what;
    std::string name;
    const OpenFolder own = OpenFolder::AtPath(tree.Path()).PrivateFolder(name);
    ASSERT_TRUE(own.IsOpen());
    for (const auto& c : cases) {
        if (!testsupport::LeftoverMadeHere(c)) continue;
        EXPECT_EQ(!fs::exists(fs::symlink_status(tree / c.name)), c.removed) << c.what;
        if (!c.removed && c.make != testsupport::LeftoverMake::LinkToDead) {
            EXPECT_TRUE(fs::exists(tree / (c.name + "/keep.txt"))) << c.what << ": what it holds stays";
        }
    }
    // The build's own folder is marked and locked while open: another build leaves it.
    std::string second;
    const OpenFolder other = OpenFolder::AtPath(tree.Path()).PrivateFolder(second);
    EXPECT_TRUE(fs::exists(tree / name));
    for (int fd : held)
        close(fd);
}

// A private folder is taken only when it is still the one made: in a folder others write in
// without the sticky bit, another user can rename it away and put one of theirs at its name.
TEST(OpenFolder, OnlyAFolderOfThisUserThatNobodyElseWritesInIsOwn) {
    TempTree tree;
    const OpenFolder folder = OpenFolder::AtPath(tree.Path());
    struct Case {
        const char* name;
        mode_t mode;
        bool anotherUser;
        bool own;
    } cases[] = {{"private", 0700, false, true},
                 {"readable", 0755, false, true},
                 {"shared", 0777, false, false},
                 {"group", 0770, false, false},
                 {"theirs", 0700, true, false}};
    for (const Case& c : cases) {
        if (c.anotherUser && geteuid() != 0) continue; // only root makes a folder of another user
        ASSERT_EQ(mkdir((tree / c.name).c_str(), 0700), 0);
        chmod((tree / c.name).c_str(), c.mode);
        if (c.anotherUser) {
            ASSERT_EQ(chown((tree / c.name).c_str(), 65534, 65534), 0);
        }
        EXPECT_EQ(folder.OwnFolder(c.name).IsOpen(), c.own) << c.name;
    }
    symlink((tree / "private").c_str(), (tree / "link").c_str());
    EXPECT_FALSE(folder.OwnFolder("link").IsOpen());
}

} // namespace
