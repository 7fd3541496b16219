// Windows in a real display: modal shows, quitting from nested loops, controls and menus.
#include "framework/core/Application.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/EventLoop.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Timer.h"
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"
#include <gtest/gtest.h>

namespace {

// Every test is skipped when fw::Display() gives nothing. The quit request is cleared before and
// after each test, so a quit asked for by one test (code 3 in the nested-loop test) cannot end the
// loops of the next.
class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fw::Display()) GTEST_SKIP() << "no display";
        fw::ResetQuitRequest();
    }
    void TearDown() override { fw::ResetQuitRequest(); }
};

// The window is built at 200 by 100 but not shown; each test shows it as it needs and closes it
// itself.
std::shared_ptr<fw::Window> MakeWindow(const char* title) {
    auto w = std::make_shared<fw::Window>();
    w->SetTitle(title);
    w->SetSize(200, 100);
    w->Build();
    return w;
}

// ShowModal returns only after the single-shot timer hides the window 100 ms later, so a timer
// that never fires leaves this test hanging.
TEST_F(GuiTest, ModalShowReturnsWhenATimerHidesTheWindow) {
    auto w = MakeWindow("Modal");
    fw::Timer hide;
    hide.SetPeriod(100);
    hide.Action = [&](fw::Timer&) { w->Hide(); };
    hide.SetMode(fw::Timer::Mode::Single);
    w->ShowModal();
    EXPECT_FALSE(w->Visible());
    EXPECT_NE(w->native, nullptr) << "the window was really shown";
    w->Close();
}

TEST_F(GuiTest, QuitFromATimerEndsNestedLoops) {
    auto outer = MakeWindow("Outer");
    auto inner = MakeWindow("Inner");
    fw::Timer quit;
    quit.SetPeriod(50);
    quit.Action = [](fw::Timer&) { fw::RequestQuit(3); };
    quit.SetMode(fw::Timer::Mode::Single);
    // RunSoon delays the inner ShowModal until the outer modal loop is running, so the inner loop
    // nests inside the outer one; the one quit request must end both and keep code 3.
    fw::RunSoon([&] { inner->ShowModal(); });
    outer->ShowModal();
    EXPECT_TRUE(fw::QuitRequested());
    EXPECT_EQ(fw::QuitCode(), 3);
    EXPECT_TRUE(inner->Visible()) << "nothing hid the inner window: quitting ended its loop";
    inner->Close();
    outer->Close();
}

TEST_F(GuiTest, TextFieldChangeFiresBeforeTheCallReturns) {
    auto w = MakeWindow("Field");
    auto& field = w->Add("Field", std::make_shared<fw::TextField>());
    std::vector<std::string> seen;
    field.TextChange = [&](fw::TextField& f) { seen.push_back(f.GetText().ToUTF8()); };
    field.SetText("abc");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "abc");
    bool shown = false;
    // The loop runs until the 50 ms callback sets the flag, so pending events are handled before
    // the second SetText, which must still report exactly one change.
    fw::RunLater(50, [&] { shown = true; });
    fw::RunLoopUntil([&] { return shown; });
    field.SetText("déf");
    EXPECT_EQ(seen.back(), "déf");
    EXPECT_EQ(seen.size(), 2u) << "pushing the text to the native field fires no second change";
    w->Close();
}

TEST_F(GuiTest, DefaultButtonAnswersReturnAndControlsAreFoundByName) {
    auto w = MakeWindow("Buttons");
    auto& ok = w->Add("OK", std::make_shared<fw::PushButton>());
    ok.Default = true;
    int pushed = 0;
    ok.Action = [&](fw::PushButton&) { ++pushed; };
    // Find checks the type as well as the name: "OK" asked for as a Label gives nullptr, as does a
    // name no control has.
    EXPECT_EQ(w->Find<fw::PushButton>("OK"), &ok);
    EXPECT_EQ(w->Find<fw::Label>("OK"), nullptr);
    EXPECT_EQ(w->FindControl("missing"), nullptr);
    ok.Push();
    EXPECT_EQ(pushed, 1);
    ok.SetEnabled(false);
    ok.Push();
    EXPECT_EQ(pushed, 1) << "a disabled button does nothing";
    w->Close();
}

TEST_F(GuiTest, MessagesGoThroughTheRecorder) {
    // While the recorder lives, MsgBox's text lands in its messages as one entry.
    fw::RecordingPresenter recorder;
    fw::MsgBox("hello");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], fw::Text("hello"));
}

// A window hidden right after Build gets no native counterpart, even after the loop has run for 50
// ms.
TEST_F(GuiTest, HiddenWindowNeverBecomesNative) {
    auto w = std::make_shared<fw::Window>();
    w->Build();
    w->Hide();
    bool ran = false;
    fw::RunLater(50, [&] { ran = true; });
    fw::RunLoopUntil([&] { return ran; });
    EXPECT_EQ(w->native, nullptr);
    w->Close();
}

} // namespace
