// The About box in a real window: title and labels, the pulse of the link, the addresses it
// opens (recorded by a stand-in for xdg-open), the move rule and "OK".
#include "tools/common/AboutDlg.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Settings.h"
#include "tests/toolparts/FakeOpener.h"
#include "tools/common/ToolGlobals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Only blanks become %20: other characters that URLs reserve and non-ASCII letters stay as they
// are, so " My Tool " gives "%20My%20Tool%20" and an empty text stays empty.
TEST(FixSpaces, ReplacesEveryBlankAndNothingElse) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"  ", "%20%20"},
        {"Sarnfold", "Sarnfold"},
        {" My Tool ", "%20My%20Tool%20"},
        {"a&b=c+d%e", "a&b=c+d%e"},
        {"é ü", "é%20ü"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutDlg::FixSpaces(c.text), fw::Text(c.expected)) << c.text;
}

class AboutDlgTest : public ::testing::Test {
  protected:
    // Without a display no window can be shown, so every test of the fixture skips. The vendor
    // site is set to a local address, so the pages that the box opens are built from it.
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        fw::ResetQuitRequest();
        fw::Settings::Program().Set("VendorWebSite", "http://127.0.0.1:9/");
    }
    void TearDown() override {
        // The box may still be open when a check fails midway; closing it here keeps one test's
        // box out of the next.
        if (box_) box_->Close();
        fw::ResetQuitRequest();
    }
    // What a tool's About handler does before it shows the box.
    void MakeBox(const char* name, const char* version) {
        // The box is made before the globals are set, as the handler does. The feedback button
        // reads the name and version when it is pressed, not when the box is made.
        box_ = AboutDlg::Create();
        ViewConst::gAppName = name;
        ViewConst::gAppVersion = version;
        box_->AppNameLabel()->SetText(fw::Text(name) + " " + version);
        box_->SetTitle(fw::Text("About ") + name);
    }
    // Runs the event loop until the box is on screen.
    void ShowBox() {
        box_->Show();
        // A native window exists only once the loop has put the box on screen.
        fw::RunLoopUntil([this] { return box_->native != nullptr; });
    }
    std::shared_ptr<AboutDlg> box_;
};

TEST_F(AboutDlgTest, ShowsTheToolAndTheRestyledBrandLabels) {
    MakeBox("Sarnfold", "2.0");
    ShowBox();
    EXPECT_EQ(box_->Title(), fw::Text("About Sarnfold"));
    EXPECT_EQ(box_->AppNameLabel()->GetText(), fw::Text("Sarnfold 2.0"));
    EXPECT_EQ(box_->Width(), 326);
    EXPECT_EQ(box_->Height(), 332);
    EXPECT_EQ(box_->WindowKind, fw::Window::Kind::MovableModal);
    EXPECT_FALSE(box_->CloseBox);
    // The label drops the scheme and the trailing slash of the site set in SetUp.
    EXPECT_EQ(box_->URLStatic()->GetText(), fw::Text("127.0.0.1:9")) << "the link shows the site's host";
    EXPECT_TRUE(box_->OKBtn()->Default);
    EXPECT_FALSE(box_->FeedbackBtn()->Default || box_->FeedbackBtn()->Cancel);

    const fw::Label* maker = box_->BrackwellLabel();
    EXPECT_EQ(maker->GetText(), fw::Text("Brackwell"));
    EXPECT_EQ(maker->TextFont(), fw::Text("System"));
    EXPECT_EQ(maker->TextSize(), 42);
    EXPECT_TRUE(maker->Bold());
    EXPECT_EQ(maker->TextColor(), fw::Color::RGB(128, 0, 0));
    const fw::Label* line = box_->SoftwareDevelopmentToolsLabel();
    EXPECT_EQ(line->GetText(), fw::Text("Software Development Tools"));
    EXPECT_EQ(line->TextFont(), fw::Text("System"));
    EXPECT_EQ(line->TextSize(), 20);
    EXPECT_TRUE(line->Bold());
}

TEST_F(AboutDlgTest, TheLinkPulsesBetween40And200) {
    MakeBox("Galdeck", "1.0");
    EXPECT_EQ(box_->URLStatic()->TextColor(), fw::Color::RGB(0, 0, 0)) << "black until the first tick";
    // The running timer gives the first tick.
    fw::RunLoopUntil([this] { return box_->fBlue != 0; });
    EXPECT_EQ(box_->URLStatic()->TextColor(), fw::Color::RGB(0, 0, 120));

    auto fresh = AboutDlg::Create();
    // With the timer off, only the calls below change the colour. Each call steps blue by 40,
    // bouncing between 200 and 40, so the sequence repeats every 8 ticks: 120, 160, 200, 160, 120,
    // 80, 40, 80, then 120 again.
    fresh->Timer1()->SetMode(fw::Timer::Mode::Off);
    std::vector<int> blues;
    for (int tick = 0; tick < 17; ++tick) {
        fresh->Timer1_Action(*fresh->Timer1());
        const fw::Color c = fresh->URLStatic()->TextColor();
        EXPECT_EQ(c.red, 0);
        EXPECT_EQ(c.green, 0);
        EXPECT_EQ(c.alpha, 255);
        blues.push_back(c.blue);
    }
    const std::vector<int> expected{120, 160, 200, 160, 120, 80, 40, 80, 120,
                                    160, 200, 160, 120, 80,  40, 80, 120};
    EXPECT_EQ(blues, expected);
    fresh->Close();
}

TEST_F(AboutDlgTest, FeedbackAndTheLinkOpenTheVendorsPagesAndTheBoxStays) {
    FakeOpener opener;
    MakeBox("Sarnfold", "2.0");
    ShowBox();
    box_->FeedbackBtn()->Push();
    // Changing the globals between the two presses gives a second address with the new name and
    // version.
    ViewConst::gAppName = "My Tool";
    ViewConst::gAppVersion = "2.0 beta";
    box_->FeedbackBtn()->Push();
    ASSERT_TRUE(box_->URLStatic()->MouseDown);
    // The handler opens the site but returns false, leaving the press to the label.
    EXPECT_FALSE(box_->URLStatic()->MouseDown(*box_->URLStatic(), 5, 5)) << "the press is not claimed";

    // The openers run detached, so they may write down their addresses in any order.
    std::vector<std::string> opened = opener.Opened(3);
    std::sort(opened.begin(), opened.end());
    // Each address arrives as one argument, the blank of the version included.
    const std::vector<std::string> expected{
        "http://127.0.0.1:9",
        "http://127.0.0.1:9/feedback.php?product=My%20Tool%20MacOSX&version=2.0 "
        "beta&os=Mac%20Intel&user=&company=",
        "http://127.0.0.1:9/"
        "feedback.php?product=Sarnfold%20MacOSX&version=2.0&os=Mac%20Intel&user=&company="};
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(box_->Visible());
}

TEST_F(AboutDlgTest, AClickOnTheLinkOpensTheSite) {
    // The click comes from outside the program, so the test needs xdotool and skips without it.
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
    FakeOpener opener;
    MakeBox("Sarnfold", "2.0");
    ShowBox();
    // A real press inside the link's label (left 14, top 255, 297 x 21), from outside.
    std::atomic<bool> done{false};
    // The click runs on its own thread because the main thread must keep turning the event loop.
    // The point 160, 265 lies inside the label's area of 14 to 311 across and 255 to 276 down.
    std::thread clicker([&done] {
        std::system(
            "timeout 60 xdotool search --sync --name '^About Sarnfold$' mousemove --window %1 160 265 "
            "click 1 >/dev/null 2>&1");
        done = true;
    });
    // The pulse timer keeps the loop turning while the click is on its way.
    fw::RunLoopUntil([&] { return done.load(); });
    clicker.join();
    const std::vector<std::string> opened = opener.Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://127.0.0.1:9");
    EXPECT_TRUE(box_->Visible());
}

TEST_F(AboutDlgTest, MovingAboveTheToolbarPutsTheBoxBackAt80) {
    MakeBox("Sarnfold", "2.0");
    // A top of 20 is above 80, so the box is put back at 80 with its height unchanged; a top of
    // 200 is kept as given.
    box_->NativeMoved(100, 20);
    EXPECT_EQ(box_->Top(), 80);
    EXPECT_EQ(box_->Height(), 332);
    box_->NativeMoved(100, 200);
    EXPECT_EQ(box_->Top(), 200);
}

TEST_F(AboutDlgTest, OKEndsTheModalShowAndReleasesTheBox) {
    MakeBox("Galdeck", "1.0");
    // ShowModal blocks this thread, so OK is pressed from the loop 300 ms later.
    fw::RunLater(300, [this] { box_->OKBtn()->Push(); });
    box_->ShowModal();
    EXPECT_FALSE(box_->Visible());
    EXPECT_NE(box_->fBlue, 0) << "the link pulsed while the box was shown";
    bool idle = false;
    // One more idle turn lets the close that OK started finish before the checks.
    fw::RunSoon([&] { idle = true; });
    fw::RunLoopUntil([&] { return idle; });
    EXPECT_TRUE(box_->IsClosed());
    EXPECT_EQ(box_->Timer1()->RunMode(), fw::Timer::Mode::Off);
    // If anything else still held the box, for example its timer's action, the weak pointer would
    // not expire.
    std::weak_ptr<AboutDlg> gone = box_;
    box_.reset();
    EXPECT_TRUE(gone.expired()) << "nothing else holds the box";
}

TEST_F(AboutDlgTest, ReturnPressesOK) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
    MakeBox("Galdeck", "1.0");
    bool timedOut = false;
    // If Return never arrives, this timer hides the box after a minute so that ShowModal returns;
    // timedOut then tells that case apart from a real press.
    fw::Timer guard;
    guard.SetPeriod(60000);
    guard.Action = [&](fw::Timer&) {
        timedOut = true;
        box_->Hide();
    };
    guard.SetMode(fw::Timer::Mode::Single);
    // Real key events (XTEST) into the focused box, from outside the program.
    std::thread typist([] {
        std::system("timeout 60 xdotool search --sync --name '^About Galdeck$' windowfocus --sync key Return "
                    ">/dev/null 2>&1");
    });
    box_->ShowModal();
    typist.join();
    EXPECT_FALSE(timedOut) << "Return did not press OK";
    EXPECT_FALSE(box_->Visible());
}

} // namespace
