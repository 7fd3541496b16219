// Permissions, the processor kind and waits.
#include "framework/core/Ticks.h"
#include "kit/KitSystemServices.h"
#include "tests/kit/KitTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

using fw::Text;
using namespace ViewConst;

// AllUsersFullAccess gives folders 0777 and files 0666, whatever they had before. A missing or
// empty path raises nothing.
TEST(KitFileAccess, OpensFilesAndFoldersToAllUsers) {
    TempFolder tmp;
    std::filesystem::create_directory(tmp.Path("dir"));
    chmod(tmp.Path("dir").c_str(), 0700);
    kittest::WriteBytes(tmp.Path("file"), "x");
    chmod(tmp.Path("file").c_str(), 0600);
    AllUsersFullAccess(Text(tmp.Path("dir")));
    AllUsersFullAccess(Text(tmp.Path("file")));
    EXPECT_EQ(kittest::ModeOf(tmp.Path("dir")), 0777);
    EXPECT_EQ(kittest::ModeOf(tmp.Path("file")), 0666);
    EXPECT_NO_THROW(AllUsersFullAccess(Text(tmp.Path("missing"))));
    EXPECT_NO_THROW(AllUsersFullAccess(Text()));
}

// The name holds quotes, a semicolon, command substitutions and an option-like word. The working
// folder is switched to the temporary one so that any of those commands, if run, would leave its
// file there, and it is restored before the checks. The bystander keeping 0600 shows that no other
// item changed.
TEST(KitFileAccess, TakesShellCharactersInANameAsPartOfTheName) {
    TempFolder tmp;
    const std::string name = "it's \"q\"; touch pwned $(touch pwned2) `touch pwned3` -R";
    kittest::WriteBytes(tmp.Path(name), "x");
    kittest::WriteBytes(tmp.Path("bystander"), "y");
    chmod(tmp.Path(name).c_str(), 0600);
    chmod(tmp.Path("bystander").c_str(), 0600);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(tmp.Path());
    AllUsersFullAccess(Text(tmp.Path(name)));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(kittest::ModeOf(tmp.Path(name)), 0666);
    EXPECT_EQ(kittest::ModeOf(tmp.Path("bystander")), 0600);
    for (const char* stray : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(std::filesystem::exists(tmp.Path(stray))) << stray;
}

TEST(KitFileAccess, LeavesAnItemOfAnotherUserAloneQuietly) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to act as another user";
    TempFolder tmp;
    // The folder is opened to others so the child can reach the file.
    chmod(tmp.Path().c_str(), 0755);
    kittest::WriteBytes(tmp.Path("roots"), "x");
    chmod(tmp.Path("roots").c_str(), 0600);
    // A child process that is an ordinary user asks for the change and returns normally.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, since a process that has given up the
        // administrator's user can no longer change its group. _exit skips the test framework's
        // exit work in the child, and code 2 marks a failed switch.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        AllUsersFullAccess(Text(tmp.Path("roots")));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kittest::ModeOf(tmp.Path("roots")), 0600);
}

TEST(KitProcessor, ReportsTheMachineKind) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // Any machine other than x86_64 is reported as Intel32.
    EXPECT_EQ(Intel32or64().Bytes(), std::string(u.machine) == "x86_64" ? "Intel64" : "Intel32");
}

// SleepTicks(10) waits at least 10 ticks as fw::Ticks counts them; zero and negative counts for
// either wait must simply return.
TEST(KitWaits, WaitAtLeastTheGivenTicks) {
    const int64_t start = fw::Ticks();
    SleepTicks(10);
    EXPECT_GE(fw::Ticks() - start, 10);
    SleepTicks(0);
    SleepTicks(-5);
    Sleep(0);
    Sleep(-1);
}

// The clipboard's form of a text no longer needed is the same as of one still held, whatever its
// tag and characters (the moved form only retags bytes that MacRoman holds as they are).
TEST(ClipboardForm, MovedTextGivesTheSameForm) {
    // The cases cover plain ASCII, multibyte UTF-8, a byte not valid in UTF-8, MacRoman-tagged
    // bytes, untagged raw bytes, UTF-16 holding zero bytes, and an empty text.
    const fw::Text cases[] = {
        fw::Text("plain"),
        fw::Text("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
        fw::Text("stray \x8E byte"),
        fw::Text(std::string("\x8E\x20"), fw::Encoding::MacRoman),
        fw::Text::FromBytes("raw \xC3\xA9"),
        fw::Text(std::string("a\0\xE9\0", 4), fw::Encoding::UTF16),
        fw::Text(""),
    };
    for (const auto& text : cases) {
        const fw::Text held = ViewConst::ClipboardForm(text);
        fw::Text taken = text;
        const fw::Text moved = ViewConst::ClipboardForm(std::move(taken));
        EXPECT_EQ(moved.Bytes(), held.Bytes()) << text.Bytes();
        EXPECT_EQ(moved.GetEncoding(), held.GetEncoding()) << text.Bytes();
    }
}
