#pragma once
// In-process control tests: a shown window at a known place on the test's own display, the
// event loop run for a while or until a condition holds, and xdotool driven from another
// thread while the loop runs (so the window answers what xdotool does).
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Window.h"
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace controltest {

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        fw::ResetQuitRequest();
    }
    void TearDown() override {
        if (window) window->Close();
        fw::ResetQuitRequest();
    }

    // A window at (kLeft, kTop) on screen; its content starts there (no window manager).
    fw::Window& MakeWindow(const char* title, int width = 400, int height = 300) {
        title_ = title;
        window = std::make_shared<fw::Window>();
        window->ApplyDesign({.width = width, .height = height, .title = title, .resizable = false});
        window->SetPosition(kLeft, kTop);
        window->Build();
        return *window;
    }

    // Shows the window and waits until it is on screen.
    void ShowAndWait() {
        window->Show();
        Drive("xdotool search --sync --onlyvisible --name '^" + title_ + "$' >/dev/null");
    }

    // Runs the event loop for ms milliseconds.
    static void Pump(int ms) {
        bool done = false;
        fw::RunLater(ms, [&] { done = true; });
        fw::RunLoopUntil([&] { return done; });
    }

    // Runs a shell command on another thread while the loop runs; returns its exit status.
    // Then the loop runs `afterMs` more for the last events (none for a caller that waits for
    // the state it expects).
    static int Drive(const std::string& command, int afterMs = 150) {
        std::atomic<bool> finished{false};
        std::atomic<int> status{-1};
        std::thread driver([&] {
            status = std::system(command.c_str());
            finished = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!finished && std::chrono::steady_clock::now() < deadline)
            Pump(20);
        driver.join();
        if (afterMs > 0) Pump(afterMs); // the last events reach the window
        return status;
    }

    // xdotool commands that act at a point of the window's content: the move and the click in one
    // run, on one connection, so the click lands where the move put the pointer (xdotool's wait
    // for the move, --sync, never ends when the pointer is already at that point).
    static std::string ClickAt(int x, int y) {
        return "xdotool mousemove " + std::to_string(kLeft + x) + " " + std::to_string(kTop + y) + " click 1";
    }
    // Key presses go to the window, which first gets the keyboard (there is no window manager
    // to give it).
    std::string Keys(const std::string& keys) const {
        return FocusWindow() + " && xdotool key --delay 60 " + keys;
    }
    std::string FocusWindow() const {
        return "xdotool search --sync --onlyvisible --name '^" + title_ + "$' windowfocus --sync";
    }

    static constexpr int kLeft = 100, kTop = 100;
    std::shared_ptr<fw::Window> window;

  private:
    std::string title_;
};

} // namespace controltest
