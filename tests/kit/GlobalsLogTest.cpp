// The kit's start-up, its debug log and its date texts.
#include "framework/core/Date.h"
#include "kit/KitDates.h"
#include "kit/KitDebugLog.h"
#include "kit/KitGlobals.h"
#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

using fw::Text;

// A second ZuAppInit replaces the generator with a new object. InRange includes both bounds, so 3
// to 5 gives one of 3, 4 or 5.
TEST(KitStartUp, SetsTheLineBreakAndTheGenerator) {
    GlobalsZu::ZuAppInit();
    EXPECT_EQ(ViewConst::gLineBreak.Bytes(), "\n");
    ASSERT_NE(ViewConst::gRandom, nullptr);
    EXPECT_TRUE(GlobalsZu::gZuAppInit);
    const auto first = ViewConst::gRandom;
    GlobalsZu::ZuAppInit();
    EXPECT_NE(ViewConst::gRandom, first);
    const int64_t n = ViewConst::gRandom->InRange(3, 5);
    EXPECT_TRUE(n >= 3 && n <= 5);
}

// While the console is off, the message is still kept in gDebugStr, but the log file keeps whether
// it exists and its size.
TEST(KitDebugLog, WritesNothingWhileOff) {
    ViewConst::gDebugConsole = false;
    const std::string path = ViewConst::DebugLogFile()->NativePath().Bytes();
    const bool existed = std::filesystem::exists(path);
    const auto size = existed ? std::filesystem::file_size(path) : 0;
    ViewConst::DebugConsole(Text("abc"));
    EXPECT_EQ(ViewConst::gDebugStr.Bytes(), "abc");
    EXPECT_EQ(std::filesystem::exists(path), existed);
    if (existed) {
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
}

// Each message adds one line, and an empty message adds an empty line. The file has no permission
// bits for group or others.
TEST(KitDebugLog, AppendsOneLinePerMessageToAPrivateFile) {
    kittest::LogCapture log;
    for (const char* m : {"X0", "X1", "", "X2"})
        ViewConst::DebugConsole(Text(m));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"X0", "X1", "", "X2"}));
    EXPECT_EQ(ViewConst::gDebugStr.Bytes(), "X2");
    EXPECT_EQ(kittest::ModeOf(log.Path()) & 0077, 0);
}

// A message cannot add lines of its own: control characters are written escaped, and the
// backslash too, so that an escape in the log reads one way only.
TEST(KitDebugLog, EveryMessageIsOneLineWithControlCharactersEscaped) {
    const struct {
        std::string message, line;
    } cases[] = {
        {"REQUEST:HTTPPOST;u;a=1\r\nREQUEST:forged", "REQUEST:HTTPPOST;u;a=1\\r\\nREQUEST:forged"},
        {"one\ntwo\rthree\tfour", "one\\ntwo\\rthree\\tfour"},
        {std::string("nul\0bel\a esc\x1b del\x7f", 18), "nul\\x00bel\\x07 esc\\x1B del\\x7F"},
        {"a\\r stays a backslash and r", "a\\\\r stays a backslash and r"},
        // Characters that some readers break lines at: the C1 controls and U+2028, U+2029
        // (a no-break space, U+00A0, is no such character).
        {"nel\xC2\x85ls\xE2\x80\xA8ps\xE2\x80\xA9"
         "c1\xC2\x9F\xC2\x80 nbsp\xC2\xA0",
         "nel\\u0085ls\\u2028ps\\u2029c1\\u009F\\u0080 nbsp\xC2\xA0"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x9C\x93",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x9C\x93"},
    };
    for (const auto& c : cases) {
        kittest::LogCapture log;
        ViewConst::DebugConsole(Text(c.message, fw::Encoding::UTF8));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(ViewConst::gDebugStr.Bytes(), c.message) << "the message itself is kept as it came";
    }
}

// With a folder where the log file should be, DebugConsole throws nothing and still keeps the
// message. The folder is removed afterwards.
TEST(KitDebugLog, ALogThatCannotBeWrittenIsSkipped) {
    kittest::LogCapture log;
    std::filesystem::remove(log.Path());
    std::filesystem::create_directory(log.Path()); // a folder where the file should be
    EXPECT_NO_THROW(ViewConst::DebugConsole(Text("lost")));
    EXPECT_EQ(ViewConst::gDebugStr.Bytes(), "lost");
    std::filesystem::remove(log.Path());
}

// Seconds count from 1 January 1904, so 86400, one day, gives 19040102. "abc" gives the same as
// "0", and "1e300" gives an empty text. A ten-character stamp of now turns back into today's date
// as YYYYMMDD.
TEST(KitDates, GivesSecondsAndDates) {
    EXPECT_EQ(ViewConst::DateStrFromTotalSeconds(Text("0")).Bytes(), "19040101");
    EXPECT_EQ(ViewConst::DateStrFromTotalSeconds(Text("86400")).Bytes(), "19040102");
    EXPECT_EQ(ViewConst::DateStrFromTotalSeconds(Text("abc")).Bytes(), "19040101");
    EXPECT_EQ(ViewConst::DateStrFromTotalSeconds(Text("1e300")).Bytes(), "");
    const Text stamp = ViewConst::TimeStampStr();
    EXPECT_EQ(stamp.Length(), 10);
    const std::string now = ViewConst::DateStrFromTotalSeconds(stamp).Bytes();
    EXPECT_EQ(now.size(), 8u);
    EXPECT_EQ(now, fw::Date().SQLDate().ReplaceAllB(Text("-"), Text()).Bytes());
}
