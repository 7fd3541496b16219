// The system clipboard in a real display, read back by another program (xclip) where the
// point is what other programs see.
#include "framework/core/Clipboard.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Process.h"
#include "framework/core/Timer.h"
#include "tests/support/SourcePath.h"
#include "tests/support/TempFolder.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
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
            fw::RunSoon([] {}); // wakes the main loop
        });
        fw::RunLoopUntil([&] { return done.load(); });
        reader.join();
        return result.output;
    }
    // Runs the loop until the condition holds, at most a minute.
    static bool LoopUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        fw::Timer tick; // wakes the loop to look again
        tick.SetPeriod(20);
        tick.SetMode(fw::Timer::Mode::Multiple);
        fw::RunLoopUntil([&] { return condition() || std::chrono::steady_clock::now() > end; });
        return condition();
    }
};

// A clipboard manager (tests/support/clipboard_manager.py) running beside the test; it reports
// through files in a folder of its own.
class ClipboardManager {
  public:
    explicit ClipboardManager(const char* mode)
        : runner_([this, mode] {
              output_ = fw::RunProgram({"/usr/bin/python3", SourcePath("tests/support/clipboard_manager.py"),
                                        mode, folder_.Path()})
                            .output;
          }) {}
    ~ClipboardManager() {
        folder_.Write("stop", "");
        runner_.join();
        if (!output_.empty()) ADD_FAILURE() << "the clipboard manager says: " << output_;
    }
    // Waits until the manager has written the file (at most a minute).
    bool Wrote(const std::string& name) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!TempFolder::Exists(folder_ / name) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return TempFolder::Exists(folder_ / name);
    }
    std::string Read(const std::string& name) const { return TempFolder::Read(folder_ / name); }
    bool Has(const std::string& name) const { return TempFolder::Exists(folder_ / name); }

  private:
    TempFolder folder_;
    std::string output_;
    std::thread runner_;
};

bool ManagerCanRun() {
    return fw::RunProgram({"/usr/bin/python3", "-c", "import Xlib"}).exitCode == 0;
}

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
    EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-t", "application/x-fw-raw-TVRO", "-o"}),
              std::string("A\0B", 3));
    EXPECT_EQ(fw::Clipboard::TargetForType("RTF "), "application/x-fw-raw-RTF%20");
}

TEST_F(ClipboardTest, DataPutThereByAnotherProgramIsRead) {
    // xclip -i serves the selection until someone else takes it.
    fw::ProcessResult ignored;
    std::thread writer([&] {
        ignored = fw::RunProgram(
            {"xclip", "-selection", "clipboard", "-t", "application/x-fw-raw-TVRI", "-i", "-loops", "10"},
            "ECHO;raw");
    });
    fw::Clipboard c;
    EXPECT_TRUE(LoopUntil([&] { return c.RawDataAvailable("TVRI"); })) << "xclip takes the clipboard";
    EXPECT_EQ(c.RawData("TVRI"), "ECHO;raw");
    {
        fw::Clipboard owner;
        owner.SetText("taken back"); // ends xclip's service
    }
    writer.join();
}

// A text taken from a look is held once, by the taker: the look keeps no copy to answer a later
// read from, which then finds none and says the look was not read whole.
TEST_F(ClipboardTest, TakenTextIsHandedOverWithoutACopy) {
    std::thread writer([] {
        fw::RunProgram({"xclip", "-selection", "clipboard", "-i", "-loops", "10"}, "taken");
    });
    EXPECT_TRUE(LoopUntil([] { return fw::Clipboard().GetText() == fw::Text("taken"); })) << "xclip serves";
    fw::Clipboard look(1 << 20, 5000);
    EXPECT_EQ(look.TakeText(), fw::Text("taken"));
    EXPECT_TRUE(look.ReadWhole());
    EXPECT_EQ(look.GetText(), fw::Text()) << "a later read of the taken text";
    EXPECT_FALSE(look.ReadWhole());
    {
        fw::Clipboard owner;
        owner.SetText("taken back"); // ends xclip's service
    }
    writer.join();
}

// Content built from what a look with a time budget read is not placed once another program has
// copied since: the newer copy stays, whether the content holds a text or nothing at all.
TEST_F(ClipboardTest, ContentBuiltFromAnOlderCopyLeavesTheNewerOne) {
    const auto serve = [](const char* text) {
        return std::thread([text] { fw::RunProgram({"xclip", "-selection", "clipboard", "-i"}, text); });
    };
    const auto seen = [](const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Xclip({"xclip", "-selection", "clipboard", "-o"}) != text &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Xclip({"xclip", "-selection", "clipboard", "-o"}) == text;
    };
    const std::vector<std::pair<const char*, std::function<void(fw::Clipboard&)>>> builds = {
        {"a text", [](fw::Clipboard& c) { c.SetText("built from the older copy"); }},
        {"nothing", [](fw::Clipboard& c) { c.SetPicture(nullptr); }},
    };
    for (const auto& [what, build] : builds) {
        std::thread older = serve("older");
        EXPECT_TRUE(seen("older"));
        fw::Clipboard look(1 << 20, 2500);
        EXPECT_EQ(look.GetText(), fw::Text("older")) << what;
        std::thread newer = serve("newer");
        EXPECT_TRUE(seen("newer"));
        build(look);
        EXPECT_FALSE(look.Close()) << what;
        EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-o"}), "newer") << what;
        {
            fw::Clipboard owner;
            owner.SetText("taken back"); // ends xclip's service
        }
        older.join();
        newer.join();
    }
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

// At the end a program hands what it put on the clipboard to a clipboard manager, which then
// serves it to other programs.
TEST_F(ClipboardTest, EndHandsTheClipboardToAManager) {
    if (!ManagerCanRun()) GTEST_SKIP() << "no python3-xlib";
    ClipboardManager manager("keep");
    ASSERT_TRUE(manager.Wrote("ready"));
    fw::Clipboard().SetText("kept after the end");
    fw::Display()->Shutdown();
    ASSERT_TRUE(manager.Wrote("kept"));
    EXPECT_EQ(manager.Read("kept"), "kept after the end");
    EXPECT_EQ(Xclip({"xclip", "-selection", "clipboard", "-o"}), "kept after the end");
}

// A manager that never answers cannot hold the end, and nothing of the ending program (its
// timers, its windows) runs while it is waited for.
TEST_F(ClipboardTest, SilentManagerDoesNotHoldTheEnd) {
    if (!ManagerCanRun()) GTEST_SKIP() << "no python3-xlib";
    ClipboardManager manager("silent");
    ASSERT_TRUE(manager.Wrote("ready"));
    fw::Clipboard().SetText("offered");
    int ticks = 0;
    fw::Timer timer;
    timer.Action = [&](fw::Timer&) { ++ticks; };
    timer.SetPeriod(10);
    timer.SetMode(fw::Timer::Mode::Multiple);
    fw::Display()->Shutdown();
    EXPECT_TRUE(manager.Wrote("asked")) << "the manager was asked to keep the clipboard";
    EXPECT_EQ(ticks, 0) << "no timer ran during the hand-over";
}

// A cleared clipboard is handed over too, so that it stays empty; a clipboard that another
// program took over is not.
TEST_F(ClipboardTest, ClearedClipboardIsHandedOverAndATakenOneIsNot) {
    if (!ManagerCanRun()) GTEST_SKIP() << "no python3-xlib";
    {
        ClipboardManager manager("keep");
        ASSERT_TRUE(manager.Wrote("ready"));
        fw::Clipboard c;
        c.SetText("something");
        c.Clear();
        fw::Display()->Shutdown();
        ASSERT_TRUE(manager.Wrote("kept"));
        EXPECT_EQ(manager.Read("kept"), "");
    }
    ClipboardManager manager("keep");
    ASSERT_TRUE(manager.Wrote("ready"));
    fw::Clipboard().SetText("ours for now");
    std::thread taker([] { fw::RunProgram({"xclip", "-selection", "clipboard", "-i"}, "theirs"); });
    EXPECT_TRUE(LoopUntil([] { return fw::Clipboard().GetText() == fw::Text("theirs"); }));
    fw::Display()->Shutdown();
    EXPECT_FALSE(manager.Has("asked"));
    fw::Clipboard().SetText("ours again"); // ends xclip's service
    taker.join();
}

} // namespace
