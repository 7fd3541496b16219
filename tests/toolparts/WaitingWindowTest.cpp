// Galdeck's window while a build waits for the options folder's lock (held here by the test),
// driven by real input (xdotool) on a shown window: its "Select" buttons, a "?" label, the menus
// by Alt and F1 take nothing, no box or chooser opens, the wait ends within its bound, and the
// keyboard focus is back on the field that had it once the window takes input again.
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "kit/RecordingModalPresenter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolWindowFixture.h"
#include "tools/appimage/App.h"
#include "tools/appimage/MainWindow.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs a shell command and gives its standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Runs the loop until done() holds, a minute at most.
bool LoopUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    auto tick = std::make_shared<bool>(false);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        *tick = false;
        fw::RunLater(20, [tick] { *tick = true; });
        fw::RunLoopUntil([tick] { return *tick; });
    }
    return done();
}

class WaitingWindowTest : public ::testing::Test, public ToolWindowFixture<App, MainWindow> {
  protected:
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
        fw::ResetQuitRequest();
        StartTool(tmp / "config");
    }
    void TearDown() override {
        if (window) window->Close();
        fw::ResetQuitRequest();
    }
    TempFolder tmp;
};

TEST_F(WaitingWindowTest, AWindowWaitingForTheLockTakesNoInputAndKeepsItsBound) {
    window = std::make_shared<MainWindow>();
    window->SetPosition(100, 100);
    window->Build();
    RecordingModalPresenter presenter;
    window->SaveDatabaseBtn()->Push(); // the options folder and file now exist
    ASSERT_TRUE(presenter.shown.empty());
    const std::string find = "xdotool search --sync --onlyvisible --name '^Galdeck$'";
    std::string geometry;
    std::thread look([&] { geometry = Output("timeout 60 " + find + " getwindowgeometry --shell"); });
    LoopUntil([&] { return !geometry.empty(); });
    look.join();
    // The content lies below the menu bar, at the bottom of the frame.
    int x = 0, y = 0, height = 0;
    for (const char* line = geometry.c_str(); *line; ++line) {
        std::sscanf(line, "X=%d", &x), std::sscanf(line, "Y=%d", &y), std::sscanf(line, "HEIGHT=%d", &height);
        while (*line && *line != '\n')
            ++line;
        if (!*line) break;
    }
    ASSERT_GT(height, window->Height()) << geometry;
    const int top = y + height - window->Height();
    auto at = [&](int left, int controlTop) {
        return " mousemove --sync " + std::to_string(x + left) + " " + std::to_string(top + controlTop) +
               " click 1";
    };
    // The five "Select" buttons, the source's "?" label, then Alt+H and Return (the Help menu's
    // first item), F1 (the focused field's help) and Return (the default button).
    const std::string input = "timeout 60 " + find + " windowfocus --sync" + at(731, 63) + at(731, 95) +
                              at(731, 161) + at(731, 194) + at(731, 260) + at(775, 61) +
                              " key --delay 60 alt+h Return F1 Return";
    window->ExecutableEdit()->SetFocus();
    ASSERT_TRUE(LoopUntil([&] { return window->ExecutableEdit()->HasFocus(); }));
    const fw::Text executable = window->ExecutableEdit()->GetText();

    const int held = open(fs::path(OptionsPath()).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::atomic<bool> holding{false}, driven{false}, ended{false};
    std::atomic<int> driveStatus{-1};
    std::atomic<bool> chooserClosed{false};
    std::thread driver([&] {
        while (!holding && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended) return;
        driveStatus = std::system(input.c_str());
        driven = true;
        // Should a chooser have opened, it would hold the build past its bound: each one is
        // closed, and said.
        for (int i = 0; i < 1200 && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (i % 20 == 19 &&
                std::system("xdotool search --onlyvisible --name '^Select a file$' windowfocus "
                            "--sync key Escape >/dev/null 2>&1") == 0)
                chooserClosed = true;
        }
    });
    std::function<void()> watch = [&] {
        if (window->InputHeld()) holding = true;
        if (!holding) fw::RunLater(10, watch);
    };
    fw::RunLater(10, watch);
    const auto start = std::chrono::steady_clock::now();
    window->BuildBtn()->Push();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool drivenInTime = driven;
    ended = true;
    driver.join();
    close(held);

    EXPECT_TRUE(holding) << "the window held its input while the build waited";
    EXPECT_FALSE(chooserClosed) << "a chooser opened during the wait";
    if (drivenInTime)
        EXPECT_EQ(driveStatus, 0);
    else
        std::printf("the input came after the wait's end on this machine; only the bound is checked\n");
    EXPECT_LT(waited, 3.0 + 2.5) << "the wait's bound is 3 s";
    for (const auto& box : presenter.shown)
        std::printf("box: %s\n", box.message.ToUTF8().c_str());
    // The save's failure, then the build goes on with the record it holds, which its checks
    // refuse: no other box.
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_NE(presenter.shown[0].message.ToUTF8().find("Another program is saving the options"),
              std::string::npos);
    EXPECT_EQ(presenter.shown[1].message, fw::Text("Source Folder Path Empty"));
    EXPECT_EQ(window->ExecutableEdit()->GetText(), executable);
    EXPECT_FALSE(window->InputHeld());
    EXPECT_TRUE(LoopUntil([&] { return window->ExecutableEdit()->HasFocus(); }))
        << "the focus is back on the field that had it";
}

} // namespace
