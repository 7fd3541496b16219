// The system clipboard in a real display, read back by another program (xclip) where the
// point is what other programs see.
#include "framework/core/Clipboard.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Process.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        if (!fw::RunProgram({"xclip", "-version"}).started) GTEST_SKIP() << "no xclip";
    }
    // Another program reads the clipboard while our loop keeps serving it.
    static std::string Xclip(const std::vector<fw::Text>& args) {
        fw::ProcessResult result;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            result = fw::RunProgram(args);
            done = true;
            fw::RunSoon([] {});  // wakes the main loop
        });
        fw::RunLoopUntil([&] { return done.load(); });
        reader.join();
        return result.output;
    }
};

TEST_F(ClipboardTest, TextRoundTripsAndOtherProgramsSeeIt) {
    {
        fw::Clipboard c;
        c.SetText("héllo clipboard");
    }
    fw::Clipboard c;
    EXPECT_EQ(c.GetText(), fw::Text("héllo clipboard"));
    EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-o"}), "héllo clipboard");
}

TEST_F(ClipboardTest, OwnTextReadsBackWithItsLineBreaks) {
    for (const std::string text : {"p\r\nq", "r\rs", "a\nb", "x\r\n\ry\n\r"}) {
        {
            fw::Clipboard c;
            c.SetText(fw::Text(text));
        }
        fw::Clipboard c;
        EXPECT_EQ(c.GetText().Bytes(), text);
        EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-o"}), text) << "what other programs see";
    }
}

TEST_F(ClipboardTest, RawDataTravelsUnderItsFixedTarget) {
    {
        fw::Clipboard c;
        c.SetText("text too");
        c.AddRawData(std::string("A\0B", 3), "TVRO");
    }
    fw::Clipboard c;
    EXPECT_TRUE(c.RawDataAvailable("TVRO"));
    EXPECT_FALSE(c.RawDataAvailable("TVRI"));
    EXPECT_EQ(c.RawData("TVRO"), std::string("A\0B", 3));
    EXPECT_EQ(c.GetText(), fw::Text("text too"));
    EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-t", "application/x-fw-raw-TVRO", "-o"}), std::string("A\0B", 3));
    EXPECT_EQ(fw::Clipboard::TargetForType("RTF "), "application/x-fw-raw-RTF%20");
}

TEST_F(ClipboardTest, DataPutThereByAnotherProgramIsRead) {
    // xclip -i serves the selection until someone else takes it.
    fw::ProcessResult ignored;
    std::thread writer([&] {
        ignored = fw::RunProgram({"xclip", "-selection", "clipboard", "-t", "application/x-fw-raw-TVRI", "-i", "-loops", "3"},
                                 "ECHO;raw");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fw::Clipboard c;
    EXPECT_TRUE(c.RawDataAvailable("TVRI"));
    EXPECT_EQ(c.RawData("TVRI"), "ECHO;raw");
    {
        fw::Clipboard owner;
        owner.SetText("taken back");  // ends xclip's service
    }
    writer.join();
}

TEST_F(ClipboardTest, ClearLeavesNoText) {
    {
        fw::Clipboard c;
        c.SetText("something");
    }
    fw::Clipboard c;
    c.Clear();
    EXPECT_EQ(c.GetText(), fw::Text(""));
}

} // namespace
