// Settings: built-in defaults, overrides from a key=value file.
#include "framework/core/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using fw::Settings;
using fw::Text;

namespace {

// One file exercises each parsing rule: a leading byte-order mark is skipped, lines starting with
// # and blank lines are ignored, spaces and a trailing \r are trimmed from key and value, the
// value runs from the first = to the line's end, lines without = or with an empty key are dropped,
// an empty value still counts as set, and the last duplicate wins.
TEST(SettingsTest, FileOverridesDefaults) {
    TempFolder folder;
    const std::string path = folder.Write("Prog.conf", "\xEF\xBB\xBF"
                                                       "first=1\n"
                                                       "# host=commented.example\n"
                                                       "\n"
                                                       "  host = 127.0.0.1  \r\n"
                                                       "url=http://127.0.0.1:8080/x.php?a=b&c=d\n"
                                                       "line without equals\n"
                                                       "=orphan\n"
                                                       "empty=\n"
                                                       "dup=old\n"
                                                       "dup=new");
    const Settings s{Text(path)};
    EXPECT_EQ(s.Get("first", "0"), Text("1"));
    EXPECT_EQ(s.Get("host", "vendor.example"), Text("127.0.0.1"));
    EXPECT_EQ(s.Get("url", ""), Text("http://127.0.0.1:8080/x.php?a=b&c=d"));
    EXPECT_TRUE(s.Has("empty"));
    EXPECT_EQ(s.Get("empty", "default"), Text(""));
    EXPECT_EQ(s.Get("dup", ""), Text("new"));
    EXPECT_EQ(s.Get("missing", "built-in"), Text("built-in"));
    EXPECT_FALSE(s.Has("# host"));
    EXPECT_FALSE(s.Has("line without equals"));
    EXPECT_FALSE(s.Has(""));
}

// An absent file is not an error: Get falls back to the caller's default and Has reports the key
// as not set.
TEST(SettingsTest, MissingFileKeepsDefaults) {
    TempFolder folder;
    const Settings s{Text(folder / "absent.conf")};
    EXPECT_EQ(s.Get("host", "vendor.example"), Text("vendor.example"));
    EXPECT_FALSE(s.Has("host"));
}

TEST(SettingsTest, ProgramReadsTheFileBesideTheExecutable) {
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string conf = std::string(exe) + ".conf";
    {
        std::FILE* f = std::fopen(conf.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("service.host = 127.0.0.1:9\n", f);
        std::fclose(f);
    }
    // Program() is expected to read the executable's path plus .conf here; deleting the file
    // straight after shows the values stay held in memory, and the address check shows the same
    // instance is returned each time.
    Settings& program = Settings::Program();
    std::remove(conf.c_str());
    EXPECT_EQ(program.Get("service.host", "vendor.example"), Text("127.0.0.1:9"));
    EXPECT_EQ(&program, &Settings::Program());
}

} // namespace
