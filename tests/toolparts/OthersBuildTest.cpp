// Two users' builds of the same output in a shared output folder: each has a work folder of
// its own, and the second is refused while the first lives, with the first one's user named.
#include "tests/support/SharedFolders.h"
#include "tests/toolparts/TempTree.h"
#include "tools/common/WorkFolder.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace {

using toolparts::OpenFolder;
using toolparts::WorkFolder;

constexpr char kPrefix[] = ".tool-build-";

// A build of MyApp by the user in a child process that holds its work folder until killed;
// -1 when it could not take it within half a minute.
pid_t HoldAs(uid_t user, const std::string& output) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        if (!BecomeUser(user)) _exit(1);
        const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(output), kPrefix, "MyApp");
        if (work.IsOpen() && write(ready[1], "y", 1) == 1) pause();
        _exit(1);
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char said = 0;
    if (poll(&wait, 1, 30000) != 1 || read(ready[0], &said, 1) != 1 || said != 'y') {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        return -1;
    }
    close(ready[0]);
    return child;
}

void Kill(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The user's build of MyApp in a child process: whether it got its work folder or, given the
// words expected, whether it was refused with them (else what it said goes to the log).
bool TakesAs(uid_t user, const std::string& output, const std::string& expected = std::string()) {
    return RunAs(user, [&] {
        const WorkFolder work = WorkFolder::Take(OpenFolder::AtPath(output), kPrefix, "MyApp");
        if (!expected.empty() && work.Failure().find(expected) == std::string::npos)
            std::fprintf(stderr, "said: %s\n", work.Failure().c_str());
        return expected.empty()
                   ? work.IsOpen()
                   : !work.IsOpen() && errno == EBUSY && work.Failure().find(expected) != std::string::npos;
    });
}

// In each shared folder kind: while A builds MyApp, B's build of it is refused with A named
// and leaves nothing; a build of another output goes on; once A's build is dead, B builds, twice;
// a work folder of A's that B cannot look into (made by hand, or by an older build) refuses B.
TEST(OthersBuild, IsRefusedWhileItLivesAndNamedWithItsUser) {
    if (geteuid() != 0) GTEST_SKIP() << "the builds run as two users";
    const std::string a = "user " + std::to_string(kUserA);
    for (const SharedFolderKind& kind : SharedFolderKinds()) {
        SCOPED_TRACE(kind.what);
        TempTree tree;
        chmod(tree.Path().c_str(), 0755);
        const std::string output = tree.Path() + "/out";
        mkdir(output.c_str(), 0700);
        ASSERT_TRUE(kind.make(output));
        const pid_t living = HoldAs(kUserA, output);
        ASSERT_GT(living, 0);
        EXPECT_TRUE(TakesAs(kUserB, output, "Another build of the same output, by " + a + ", is writing"));
        const std::string ownB = std::string(kPrefix) + std::to_string(kUserB) + "-";
        EXPECT_TRUE(EntriesStarting(output, ownB).empty()) << "the refused build leaves nothing";
        EXPECT_TRUE(RunAs(
            kUserB, [&] { return WorkFolder::Take(OpenFolder::AtPath(output), kPrefix, "Other").IsOpen(); }));
        Kill(living);
        EXPECT_TRUE(TakesAs(kUserB, output));
        EXPECT_TRUE(TakesAs(kUserB, output));
        const std::vector<std::string> deadA =
            EntriesStarting(output, std::string(kPrefix) + std::to_string(kUserA) + "-");
        ASSERT_EQ(deadA.size(), 1u) << "A's dead folder is A's to remove";
        chmod((output + "/" + deadA[0]).c_str(), 0700);
        EXPECT_TRUE(TakesAs(kUserB, output, "by " + a + ", may be writing"));
        EXPECT_TRUE(EntriesStarting(output, ownB).empty());
    }
}

} // namespace
