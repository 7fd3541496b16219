// The password prompt, the message boxes and the clipboard in a real display, driven from
// outside as a user would (xdotool sends real key presses).
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Process.h"
#include "framework/core/Timer.h"
#include "kit/KitGlobals.h"
#include "kit/KitMessages.h"
#include "kit/KitModal.h"
#include "kit/KitSystemServices.h"
#include "kit/MessageModal.h"
#include "kit/TLinuxPasswordDlg.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using fw::Text;

namespace {

// Fixture for tests that need a live display and xdotool. When either is missing, the test is
// skipped rather than failed, and the app globals are set up before each test.
class KitGui : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        fw::ResetQuitRequest();
        GlobalsZu::ZuAppInit();
    }

    // Runs the shell command on another thread while `show` runs the modal window here; a
    // window that the driver could not end is hidden after 20 seconds so the test fails
    // instead of hanging.
    void Drive(fw::Window& window, const std::string& command, const std::function<void()>& show) {
        // Starts at -1, so a driver that never stored its exit status fails the check below. The
        // driver thread writes it.
        std::atomic<int> status{-1};
        std::thread driver([&] { status = std::system(command.c_str()); });
        fw::Timer guard;
        guard.SetPeriod(20000);
        // If the modal run outlasts 20000 ms, the guard records the timeout and hides the window,
        // which is what lets show return.
        guard.Action = [&](fw::Timer&) {
            timedOut = true;
            window.Hide();
        };
        guard.SetMode(fw::Timer::Mode::Single);
        show();
        // Switched off as soon as show returns, so the guard cannot fire later and touch this
        // call's captured locals.
        guard.SetMode(fw::Timer::Mode::Off);
        // Joined only after show returns, because the driver's key presses are what end the modal
        // run.
        driver.join();
        EXPECT_EQ(status, 0) << command;
        EXPECT_FALSE(timedOut) << "the window did not end its show";
    }

    // Finds the visible window with this exact title, focuses it, types the text (xdotool's
    // "type" takes every argument after it) and then presses the key.
    static std::string Keys(const std::string& title, const std::string& text, const std::string& key) {
        // --sync makes search wait for the window to appear and windowfocus wait for focus, so no
        // key is sent early. The ^ and $ anchor the title as a whole-name pattern.
        std::string command =
            "xdotool search --sync --onlyvisible --name '^" + title + "$' windowfocus --sync";
        if (!text.empty()) command += " type --delay 30 '" + text + "'";
        // With && the key is pressed only if finding, focusing and typing all succeeded, and the
        // last command's status is what Drive checks.
        return command + " && xdotool key " + key;
    }

    // A helper script beside this test's source file.
    static std::string Helper(const std::string& name) { return SourcePath("tests/kit/" + name); }

    bool timedOut = false;
};

TEST_F(KitGui, PasswordPromptTakesTheTypedTextOnReturn) {
    auto prompt = TLinuxPasswordDlg::Create();
    EXPECT_TRUE(prompt->PswdEdit().Password);
    Drive(*prompt, Keys("Linux Administrator Password", " s3cret pass ", "Return"),
          [&] { ViewConst::DoShowModal(*prompt); });
    // Return answers OK, and the blanks typed at both ends of the text stay in the field.
    EXPECT_EQ(prompt->fBtnName.Bytes(), "OkBtn");
    EXPECT_EQ(prompt->PswdEdit().GetText().Bytes(), " s3cret pass ");
    EXPECT_FALSE(prompt->IsClosed());
    prompt->Close();
}

TEST_F(KitGui, PasswordPromptCancelsOnEscape) {
    auto prompt = TLinuxPasswordDlg::Create();
    Drive(*prompt, Keys("Linux Administrator Password", "abc", "Escape"),
          [&] { ViewConst::DoShowModal(*prompt); });
    EXPECT_EQ(prompt->fBtnName.Bytes(), "CancelBtn");
    prompt->Close();
}

TEST_F(KitGui, PasswordPromptWithAnEmptyFieldAnswersOk) {
    auto prompt = TLinuxPasswordDlg::Create();
    Drive(*prompt, Keys("Linux Administrator Password", "", "Return"),
          [&] { ViewConst::DoShowModal(*prompt); });
    EXPECT_EQ(prompt->fBtnName.Bytes(), "OkBtn");
    EXPECT_TRUE(prompt->PswdEdit().GetText().IsEmpty());
    prompt->Close();
}

TEST_F(KitGui, PasswordFieldIsMaskedForEveryoneWatching) {
    auto prompt = TLinuxPasswordDlg::Create();
    // The helper's status is kept in found. Escape then ends the prompt either way, and the
    // command exits with found only if that step worked, so an unmasked field fails the status
    // check without leaving the window up.
    Drive(*prompt,
          "/usr/bin/python3 '" + Helper("a11y_find_role.py") +
              "' 'Linux Administrator Password' 'password text'; "
              "found=$?; " +
              Keys("Linux Administrator Password", "", "Escape") + " && exit $found",
          [&] { ViewConst::DoShowModal(*prompt); });
    EXPECT_EQ(prompt->fBtnName.Bytes(), "CancelBtn");
    prompt->Close();
}

TEST_F(KitGui, PasswordPromptClosedByItsCloseBoxIsCancelled) {
    auto prompt = TLinuxPasswordDlg::Create();
    Drive(*prompt,
          "id=$(xdotool search --sync --onlyvisible --name '^Linux Administrator Password$' | head -1) && "
          "/usr/bin/python3 '" +
              SourcePath("tests/support/x11_close_window.py") + "' \"$id\"",
          [&] { ViewConst::DoShowModal(*prompt); });
    EXPECT_TRUE(prompt->fBtnName.IsEmpty());
    EXPECT_TRUE(prompt->IsClosed());
}

TEST_F(KitGui, ErrorBoxEndsWithReturn) {
    // 34 picks the conflict message shown, and it is looked up below to compare the text. It is
    // reset to 0 at the end.
    GlobalsZu::gConflictType = 34;
    auto box = MessageModal::Shared();
    Drive(*box, Keys("Error Message", "", "Return"), [] { GlobalsZu::PoseConflictDialog(); });
    EXPECT_EQ(box->fBtnName.Bytes(), "OK");
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->MessageText().GetText(), GlobalsZu::MyGetString(34));
    GlobalsZu::gConflictType = 0;
}

TEST_F(KitGui, YesNoBoxAnswersReturnAndEscape) {
    // The box makes its own window: drive whichever "Confirmation" window shows up.
    std::atomic<int> status{-1};
    bool answer = false;
    // Each answer gets its own driver thread, since YesNoDialog blocks until its window is
    // answered: Return gives true, Escape false.
    auto ask = [&](const std::string& key) {
        std::thread driver([&] { status = std::system(Keys("Confirmation", "", key).c_str()); });
        answer = ViewConst::YesNoDialog(26);
        driver.join();
        EXPECT_EQ(status, 0);
    };
    ask("Return");
    EXPECT_TRUE(answer);
    ask("Escape");
    EXPECT_FALSE(answer);
}

TEST_F(KitGui, CopyToClipboardPutsTheMacRomanFormThere) {
    if (!fw::RunProgram({Text("xclip"), Text("-version")}).started) GTEST_SKIP() << "no xclip";
    ViewConst::CopyToClipboard(Text("plain text \xC3\xA9\xE2\x82\xAC \xE6\xBC\xA2"), false);
    std::atomic<bool> done{false};
    fw::ProcessResult read;
    // xclip reads on a worker while this thread runs the event loop, since this process owns the
    // clipboard text that xclip asks for.
    std::thread reader([&] {
        read = fw::RunProgram({Text("xclip"), Text("-selection"), Text("clipboard"), Text("-o")});
        done = true;
        // The empty task wakes the loop, so RunLoopUntil sees done at once.
        fw::RunSoon([] {});
    });
    fw::RunLoopUntil([&] { return done.load(); });
    reader.join();
    // Characters the MacRoman form holds come back as sent. The last one has no MacRoman form and
    // reads back as ?.
    EXPECT_EQ(read.output, "plain text \xC3\xA9\xE2\x82\xAC ?");
}

} // namespace
