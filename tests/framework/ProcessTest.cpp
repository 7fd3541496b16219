// Programs run directly with an argument vector: input, output, exit codes, detaching.
#include "framework/core/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using fw::RunProgram;
using fw::Text;

namespace {

std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7919) % 251);
    return data;
}

TEST(ProcessTest, InputReachesTheProgramAndOutputComesBack) {
    const std::string small = std::string("line one\nbytes \0\xff end", 21);
    const std::string large = Pattern(8 << 20); // far beyond any pipe buffer, both ways
    for (const std::string* input : {&small, &large}) {
        const fw::ProcessResult r = RunProgram({"cat"}, *input);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.output == *input) << "output of " << r.output.size() << " bytes";
    }
}

TEST(ProcessTest, ExitCodesAndSignals) {
    struct Case {
        const char* script;
        int exitCode, termSignal;
    };
    for (const Case& c : {Case{"exit 0", 0, 0}, Case{"exit 7", 7, 0}, Case{"kill -9 $$", -1, 9}}) {
        SCOPED_TRACE(c.script);
        const fw::ProcessResult r = RunProgram({"/bin/sh", "-c", c.script});
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.termSignal, c.termSignal);
    }
}

TEST(ProcessTest, ArgumentsPassUnparsedAndErrorOutputIsKept) {
    const fw::ProcessResult r = RunProgram(
        {"sh", "-c", "printf '%s|%s' \"$1\" \"$2\"; echo ' warn' >&2", "sh", "a b;c", "$(x) 'q' *"});
    EXPECT_EQ(r.output, "a b;c|$(x) 'q' * warn\n");
}

TEST(ProcessTest, ProgramThatIgnoresItsInputDoesNotHurtTheCaller) {
    const fw::ProcessResult r = RunProgram({"true"}, Pattern(4 << 20));
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(ProcessTest, MissingProgramDoesNotStart) {
    for (const std::vector<Text>& argv : {std::vector<Text>{"no-such-program-xyz"}, std::vector<Text>{},
                                          std::vector<Text>{""}, std::vector<Text>{"/nonexistent/bin/prog"},
                                          std::vector<Text>{"echo", Text(std::string("a\0b", 3))}}) {
        const fw::ProcessResult r = RunProgram(argv);
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.exitCode, -1);
    }
    EXPECT_FALSE(fw::StartDetached({"no-such-program-xyz"}));
    EXPECT_FALSE(fw::RunningProgram({"no-such-program-xyz"}).Started());
}

// A program the caller works beside: waited for, it gives its output and exit code; one that
// would never end is ended, its output so far kept; dropped, it is ended and reaped.
TEST(ProcessTest, ARunningProgramIsWaitedForOrEnded) {
    fw::RunningProgram done({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
    ASSERT_TRUE(done.Started());
    const fw::ProcessResult ended = done.Wait();
    EXPECT_EQ(ended.exitCode, 3);
    EXPECT_EQ(ended.output, "out\nerr\n");
    EXPECT_FALSE(done.Started());

    // Its input is empty (/dev/null): only a program that waits on its own runs until ended.
    fw::RunningProgram endless({"/bin/sh", "-c", "echo started; exec sleep 600"});
    const fw::ProcessResult killed = endless.Kill();
    EXPECT_TRUE(killed.started);
    EXPECT_EQ(killed.termSignal, SIGKILL);
    { fw::RunningProgram dropped({"sleep", "600"}); }
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1); // nothing of ours is left to reap
    EXPECT_EQ(errno, ECHILD);
}

// Looked at while it runs, a program is not ended until it is; once it ended, its output
// and exit code come whole, and ending it then signals nothing.
TEST(ProcessTest, ARunningProgramIsLookedAtWithoutWaiting) {
    TempFolder folder;
    const std::string go = folder / "go";
    fw::RunningProgram waiting({"/bin/sh", "-c",
                                "echo waiting; while [ ! -e \"$1\" ]; do sleep 0.02; done; echo went; exit 4",
                                "sh", go});
    ASSERT_TRUE(waiting.Started());
    EXPECT_FALSE(waiting.Ended());
    folder.Write("go", "");
    bool ended = false;
    for (int i = 0; i < 3000 && !(ended = waiting.Ended()); ++i) // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(waiting.Ended());
    const fw::ProcessResult result = waiting.Kill();
    EXPECT_EQ(result.termSignal, 0);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "waiting\nwent\n");
    EXPECT_TRUE(fw::RunningProgram().Ended());
}

TEST(ProcessTest, DetachedProgramRunsOnItsOwnAndLeavesNoChild) {
    TempFolder folder;
    const std::string marker = folder / "parent";
    ASSERT_TRUE(fw::StartDetached({"/bin/sh", "-c", "sleep 0.2; echo $PPID > \"$1\"", "sh", marker}));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1); // nothing of ours is left to reap
    EXPECT_EQ(errno, ECHILD);
    for (int i = 0; i < 1200 && TempFolder::Read(marker).empty(); ++i) // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string parent = TempFolder::Read(marker);
    ASSERT_FALSE(parent.empty());
    EXPECT_NE(std::stoi(parent), static_cast<int>(getpid()));
}

} // namespace
