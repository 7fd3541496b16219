// The kit's start-up, its debug log and its date texts.
#include "framework/core/Date.h"
#include "kit/KitDates.h"
#include "kit/KitDebugLog.h"
#include "kit/KitGlobals.h"
#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

using fw::Text;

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

TEST(KitDebugLog, AppendsOneLinePerMessageToAPrivateFile) {
    kittest::LogCapture log;
    for (const char* m : {"X0", "X1", "", "X2"})
        ViewConst::DebugConsole(Text(m));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"X0", "X1", "", "X2"}));
    EXPECT_EQ(ViewConst::gDebugStr.Bytes(), "X2");
    EXPECT_EQ(kittest::ModeOf(log.Path()) & 0077, 0);
}

TEST(KitDebugLog, ALogThatCannotBeWrittenIsSkipped) {
    kittest::LogCapture log;
    std::filesystem::remove(log.Path());
    std::filesystem::create_directory(log.Path()); // a folder where the file should be
    EXPECT_NO_THROW(ViewConst::DebugConsole(Text("lost")));
    EXPECT_EQ(ViewConst::gDebugStr.Bytes(), "lost");
    std::filesystem::remove(log.Path());
}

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
