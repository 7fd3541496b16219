// The shell plug-in through fw::Shell: output, exit codes and quoting.
#include "framework/core/Shell.h"
#include "framework/core/Plugins.h"

#include <gtest/gtest.h>

using fw::Shell;
using fw::Text;

namespace {

// Execute returns the exit code and keeps it in ErrorCode; Result holds standard output and error
// together in order, and the shell's own conventions give 127 for an unknown command and 128 plus
// the signal number for a killed one.
TEST(ShellTest, KeepsOutputAndErrorAndExitCode) {
    Shell shell;
    EXPECT_EQ(shell.Execute("echo out; echo err >&2; exit 3"), 3);
    EXPECT_EQ(shell.ErrorCode(), 3);
    EXPECT_EQ(shell.Result().Bytes(), "out\nerr\n");
    EXPECT_EQ(shell.Execute("no-such-command-here"), 127);
    EXPECT_EQ(shell.Execute("kill -9 $$"), 128 + 9);
}

TEST(ShellTest, QuotedArgumentArrivesUnchanged) {
    const std::string cases[] = {"plain",
                                 "it's",
                                 "a;b",
                                 "$(echo hacked)",
                                 "`echo x`",
                                 "",
                                 "two  spaces",
                                 "'",
                                 "'';'",
                                 "\"dq\" \\ $HOME",
                                 "a\nb",
                                 "*",
                                 "x' ; touch /tmp/fwshell-never #"};
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        Shell shell;
        // Each quoted string is printed back by printf, so any splitting, expansion or injected
        // command would show as different output; it's, for instance, becomes 'it'\''s' as checked
        // below.
        EXPECT_EQ(shell.Execute("printf '%s' " + Shell::Quote(s).Bytes()), 0);
        EXPECT_EQ(shell.Result().Bytes(), s);
    }
    EXPECT_EQ(Shell::Quote("it's").Bytes(), "'it'\\''s'");
}

TEST(ShellTest, CommandWithNulByteIsNotRun) {
    Shell shell;
    // The length 15 keeps the NUL inside the text; such a command is refused with -1 and leaves
    // Result empty.
    EXPECT_EQ(shell.Execute(Text(std::string("echo a\0; echo b", 15))), -1);
    EXPECT_TRUE(shell.Result().IsEmpty());
}

TEST(ShellTest, PluginIsBoundFromTheLibraryFolder) {
    EXPECT_EQ(fw::LibraryFolder(), SUITE_LIB_DIR);
    EXPECT_TRUE(fw::BindPlugin("Shell"));
    EXPECT_NE(fw::PluginTable("Shell"), nullptr);
    EXPECT_FALSE(fw::BindPlugin("Missing"));
    // A name reaching outside the library folder is not bound.
    EXPECT_FALSE(fw::BindPlugin("../shell"));
    EXPECT_EQ(fw::PluginTable("Missing"), nullptr);
}

} // namespace
