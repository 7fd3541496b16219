// The builds' work folders: a dead build's is removed by the next build on any file system,
// by its form, its owner, its mode and its free lock alone; every look-alike stays.
#include "tools/common/WorkFolder.h"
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

// A folder at the name with the mode and a file in it.
void MakeFolder(TempTree& tree, const std::string& name, mode_t mode) {
    fs::create_directories(tree / name);
    tree.Write(name + "/keep.txt", "k");
    chmod((tree / name).c_str(), mode);
}

TEST(WorkFolder, ADeadBuildsFolderGoesAndEveryLookAlikeStays) {
    TempTree tree, elsewhere;
    const std::string dead = std::string(kPrefix) + "0123456789abcdef";
    MakeFolder(tree, dead, 0700);
    const struct {
        const char* what;
        std::string name;
    } kept[] = {{"upper-case digits", std::string(kPrefix) + "0123456789ABCDEF"},
                {"fifteen digits", std::string(kPrefix) + "0123456789abcde"},
                {"seventeen digits", std::string(kPrefix) + "0123456789abcdef0"},
                {"another prefix", ".other-build-0123456789abcdef"},
                {"others may read it", std::string(kPrefix) + "1111111111111111"},
                {"another user's", std::string(kPrefix) + "2222222222222222"},
                {"a living build's", std::string(kPrefix) + "3333333333333333"},
                {"a link to a dead-looking folder", std::string(kPrefix) + "4444444444444444"},
                {"a file", std::string(kPrefix) + "5555555555555555"}};
    for (const auto& k : kept)
        if (k.name.find("5555") == std::string::npos && k.name.find("4444") == std::string::npos)
            MakeFolder(tree, k.name, 0700);
    chmod((tree / kept[4].name).c_str(), 0755);
    const bool root = geteuid() == 0;
    if (root) {
        EXPECT_EQ(chown((tree / kept[5].name).c_str(), 65534, 65534), 0);
    }
    const int living = open((tree / kept[6].name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(living, LOCK_EX), 0);
    MakeFolder(elsewhere, "target", 0700);
    fs::create_directory_symlink(elsewhere / "target", tree / kept[7].name);
    tree.Write(kept[8].name, "a file");

    const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(tree.Path()), kPrefix, "MyApp");
    ASSERT_TRUE(work.IsOpen());
    EXPECT_FALSE(fs::exists(tree / dead)) << "the dead build's folder is removed";
    for (const auto& k : kept) {
        if (std::string(k.what) == "another user's" && !root) continue;
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree / k.name))) << k.what;
    }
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
        EXPECT_TRUE(WorkFolder::IsWorkFolderName(name, kPrefix)) << name;
        struct stat st {};
        ASSERT_EQ(lstat((tree / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_TRUE(work.Folder().WriteFile("f", "x", 0600));
        // A second build of the same output meanwhile is refused and touches nothing.
        const WorkFolder second = WorkFolder::Take(output, kPrefix, "MyApp");
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(errno, EBUSY);
        EXPECT_TRUE(fs::exists(tree / (name + "/f")));
        // A build of another output in the same folder gets its own.
        const WorkFolder other = WorkFolder::Take(output, kPrefix, "Other");
        EXPECT_TRUE(other.IsOpen());
        EXPECT_TRUE(fs::exists(tree / (name + "/f"))) << "a living build's folder stays";
    }
    EXPECT_TRUE(fs::is_empty(tree.Path())) << "each goes with its build";
}

// Something that is no work folder of this user's at the name (a link, a file, a folder others
// may read, another user's folder) stops the build with EEXIST, not as a living build's, and stays.
TEST(WorkFolder, WhatElseStandsAtTheNameIsToldApartFromALivingBuild) {
    const std::string name = WorkFolder::NameFor(kPrefix, "MyApp");
    EXPECT_TRUE(WorkFolder::IsWorkFolderName(name, kPrefix)) << name;
    const struct {
        const char* what;
        std::function<void(TempTree&)> make;
    } cases[] = {
        {"a link", [&](TempTree& t) { fs::create_directory_symlink(t.Path(), t / name); }},
        {"a file", [&](TempTree& t) { t.Write(name, "the user's"); }},
        {"a folder others may read", [&](TempTree& t) { MakeFolder(t, name, 0755); }},
        {"another user's folder",
         [&](TempTree& t) {
             MakeFolder(t, name, 0700);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((t / name).c_str(), 65534, 65534), 0);
             }
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.what) == "another user's folder" && geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        TempTree tree;
        c.make(tree);
        const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(tree.Path()), kPrefix, "MyApp");
        EXPECT_FALSE(work.IsOpen());
        EXPECT_EQ(errno, EEXIST);
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree / name)));
    }
}

} // namespace
