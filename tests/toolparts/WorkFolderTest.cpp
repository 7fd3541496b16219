// The builds' work folders: a dead build's is removed by the next build of its user, proven by
// the lock file only a build makes and its free lock, never by mode bits; every look-alike
// stays, and another user's folders never stand in the way.
#include "tools/common/WorkFolder.h"
#include "tests/support/BindMount.h"
#include "tests/toolparts/TempTree.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using toolparts::OpenFolder;
using toolparts::WorkFolder;

constexpr char kPrefix[] = ".tool-build-";

// A folder at the name with the mode, a file in it and (when asked) the lock file.
void MakeFolder(TempTree& tree, const std::string& name, mode_t mode, bool lockFile = true) {
    fs::create_directories(tree / name);
    tree.Write(name + "/keep.txt", "k");
    if (lockFile) tree.Write(name + "/" + WorkFolder::kLockFile, "");
    chmod((tree / name).c_str(), mode);
}

std::string OwnName(const std::string& digits) {
    return std::string(kPrefix) + std::to_string(geteuid()) + "-" + digits;
}

// Dead builds' folders go whatever their mode (a setgid folder, a default ACL or the umask
// give them others); every look-alike stays.
TEST(WorkFolder, ADeadBuildsFolderGoesAndEveryLookAlikeStays) {
    TempTree tree, elsewhere;
    const std::string dead[] = {OwnName("0123456789abcdef"), OwnName("00000000000000aa"),
                                OwnName("00000000000000bb")};
    MakeFolder(tree, dead[0], 0700);
    MakeFolder(tree, dead[1], 02700);                         // made in a setgid folder
    MakeFolder(tree, dead[2], 0775);                          // made with a default ACL
    fs::create_directory(tree / OwnName("00000000000000cc")); // died before its lock file
    const struct {
        const char* what;
        std::string name;
    } kept[] = {{"upper-case digits", OwnName("0123456789ABCDEF")},
                {"fifteen digits", OwnName("0123456789abcde")},
                {"another prefix", ".other-build-" + std::to_string(geteuid()) + "-0123456789abcdef"},
                {"an earlier version's form", std::string(kPrefix) + "0123456789abcdef"},
                {"no lock file", OwnName("1111111111111111")},
                {"another user's number", std::string(kPrefix) + "65534-2222222222222222"},
                {"a living build's", OwnName("3333333333333333")},
                {"a link to a dead-looking folder", OwnName("4444444444444444")},
                {"a file", OwnName("5555555555555555")},
                {"a link as its lock file", OwnName("6666666666666666")}};
    for (const char* form : {"upper-case digits", "fifteen digits", "another prefix",
                             "an earlier version's form", "another user's number", "a living build's"})
        for (const auto& k : kept)
            if (k.what == std::string(form)) MakeFolder(tree, k.name, 0700);
    MakeFolder(tree, kept[4].name, 0700, false);
    const int living =
        open((tree / (kept[6].name + "/" + WorkFolder::kLockFile)).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(living, LOCK_EX), 0);
    MakeFolder(elsewhere, "target", 0700);
    fs::create_directory_symlink(elsewhere / "target", tree / kept[7].name);
    tree.Write(kept[8].name, "a file");
    MakeFolder(tree, kept[9].name, 0700, false);
    fs::create_symlink(elsewhere / "target/keep.txt", tree / (kept[9].name + "/" + WorkFolder::kLockFile));

    const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(tree.Path()), kPrefix, "MyApp");
    ASSERT_TRUE(work.IsOpen());
    for (const std::string& name : dead)
        EXPECT_FALSE(fs::exists(tree / name)) << name << ": the dead build's folder is removed";
    EXPECT_FALSE(fs::exists(tree / OwnName("00000000000000cc"))) << "an empty one goes";
    for (const auto& k : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree / k.name))) << k.what;
    EXPECT_TRUE(fs::exists(elsewhere / "target/keep.txt")) << "nothing is removed through a link";
    EXPECT_TRUE(fs::exists(tree / (kept[6].name + "/keep.txt")));
    close(living);
}

TEST(WorkFolder, IsFreshOwnAndLockedAndGoesWithTheBuild) {
    TempTree tree;
    const OpenFolder output = OpenFolder::AtPath(tree.Path());
    std::string name;
    {
        WorkFolder work = WorkFolder::Take(output, kPrefix, "MyApp");
        ASSERT_TRUE(work.IsOpen());
        for (const auto& e : fs::directory_iterator(tree.Path()))
            name = e.path().filename().string();
        EXPECT_TRUE(WorkFolder::IsWorkFolderName(name, kPrefix, geteuid())) << name;
        EXPECT_EQ(name, work.Name());
        EXPECT_TRUE(work.Folder().WriteFile("f", "x", 0600));
        // A second build of the same output meanwhile is refused and touches nothing.
        const WorkFolder second = WorkFolder::Take(output, kPrefix, "MyApp");
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(errno, EBUSY);
        EXPECT_NE(second.Failure().find("Another build"), std::string::npos) << second.Failure();
        EXPECT_TRUE(fs::exists(tree / (name + "/f")));
        // A build of another output in the same folder gets its own.
        const WorkFolder other = WorkFolder::Take(output, kPrefix, "Other");
        EXPECT_TRUE(other.IsOpen());
        EXPECT_TRUE(fs::exists(tree / (name + "/f"))) << "a living build's folder stays";
    }
    EXPECT_TRUE(fs::is_empty(tree.Path())) << "each goes with its build";
}

// Something that is no work folder of this user's at the name (a link, a file, a folder
// without the lock file, another user's folder) stops the build with EEXIST, named with its
// owner, not as a living build's, and stays.
TEST(WorkFolder, WhatElseStandsAtTheNameIsToldApartFromALivingBuild) {
    const std::string name = WorkFolder::NameFor(kPrefix, "MyApp");
    EXPECT_TRUE(WorkFolder::IsWorkFolderName(name, kPrefix, geteuid())) << name;
    const struct {
        const char* what;
        std::function<void(TempTree&)> make;
        const char* owner;
    } cases[] = {
        {"a link", [&](TempTree& t) { fs::create_directory_symlink(t.Path(), t / name); }, "root"},
        {"a file", [&](TempTree& t) { t.Write(name, "the user's"); }, "root"},
        {"a folder without the lock file", [&](TempTree& t) { MakeFolder(t, name, 0755, false); }, "root"},
        {"another user's folder",
         [&](TempTree& t) {
             MakeFolder(t, name, 0700);
             EXPECT_EQ(chown((t / name).c_str(), 65534, 65534), 0);
         },
         "nobody"},
    };
    if (geteuid() != 0) GTEST_SKIP() << "the owners named are root's and nobody's";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        c.make(tree);
        const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(tree.Path()), kPrefix, "MyApp");
        EXPECT_FALSE(work.IsOpen());
        EXPECT_EQ(errno, EEXIST);
        EXPECT_NE(work.Failure().find(std::string("its owner: ") + c.owner), std::string::npos)
            << work.Failure();
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree / name)));
    }
}

// A dead build's folder at the name that cannot be removed whole (a mount point in it) is
// said with the entry that stayed and its cause.
TEST(WorkFolder, WhatStaysOfADeadBuildsFolderIsSaidWithItsCause) {
    TempTree tree, elsewhere;
    const std::string name = WorkFolder::NameFor(kPrefix, "MyApp");
    MakeFolder(tree, name, 0700);
    fs::create_directories(tree / (name + "/App/stuck"));
    const BindMount mounted(elsewhere.Path(), tree / (name + "/App/stuck"));
    if (!mounted.Mounted()) GTEST_SKIP() << "no mount permitted here";
    const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(tree.Path()), kPrefix, "MyApp");
    EXPECT_FALSE(work.IsOpen());
    EXPECT_NE(work.Failure().find(": App/stuck stayed in it (Device or resource busy). Move it away."),
              std::string::npos)
        << work.Failure();
    EXPECT_TRUE(fs::exists(tree / (name + "/" + WorkFolder::kLockFile))) << "it can still be proven dead";
}

} // namespace
