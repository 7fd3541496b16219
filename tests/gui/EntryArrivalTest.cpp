// A text field reached by Tab selects its text only after its arrival was announced; whatever
// the user or the program does to it before then decides instead.
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"

#include <cstdlib>
#include <functional>

namespace {
using controltest::ControlTest;

class EntryArrival : public ControlTest {
  protected:
    fw::TextField* first = nullptr;
    fw::TextField* second = nullptr;
    void SetUpFields(const char* text) {
        auto& w = MakeWindow("Arrival");
        first = &w.Add<fw::TextField>(
            "A", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30, .tabIndex = 0}, .text = "abc"});
        second = &w.Add<fw::TextField>(
            "B", {.rect = {.left = 10, .top = 60, .width = 200, .height = 30, .tabIndex = 1}, .text = text});
        ShowAndWait();
        ASSERT_EQ(Drive(FocusWindow()), 0);
        first->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return first->SelLength() == 3; }));
    }
    // Runs the loop until the condition holds or the time limit passes; the condition then.
    static bool PumpUntil(const std::function<bool()>& holds, int limitMs = 5000) {
        auto timeUp = std::make_shared<bool>(false);
        fw::RunLater(limitMs, [timeUp] { *timeUp = true; });
        fw::RunLoopUntil([&] { return *timeUp || holds(); });
        return holds();
    }
};

// Keys queued together while the loop is busy (type-ahead): the letter replaces the text the
// arrival selects, as if the selection came at once.
TEST_F(EntryArrival, ALetterTypedRightAfterTabReplacesTheText) {
    SetUpFields("hello");
    ASSERT_EQ(std::system("xdotool key --delay 0 Tab x"), 0);
    EXPECT_TRUE(PumpUntil([&] { return second->GetText() != fw::Text("hello"); }));
    EXPECT_EQ(second->GetText(), fw::Text("x"));
}

// A caret key right after Tab is the user's: the caret moves and nothing is selected later.
TEST_F(EntryArrival, ACaretKeyRightAfterTabCancelsTheSelection) {
    SetUpFields("hello");
    ASSERT_EQ(std::system("xdotool key --delay 0 Tab End"), 0);
    EXPECT_TRUE(PumpUntil([&] { return second->SelStart() == 5; }));
    Pump(300); // the selection, had it stayed due, would come now
    EXPECT_EQ(second->SelLength(), 0);
}

// A click at the start of a field never visited (caret 0 before and after) selects nothing.
TEST_F(EntryArrival, AClickAtTheStartLeavesTheCaretThere) {
    SetUpFields("hello world");
    ASSERT_EQ(Drive(ClickAt(12, 75), 300), 0);
    EXPECT_EQ(second->SelLength(), 0);
    EXPECT_EQ(second->SelStart(), 0);
}

// The program focuses a field and puts its caret where it already was: the program's caret
// stays, though nothing about the field looks different.
TEST_F(EntryArrival, CodeThatPlacesTheCaretAfterFocusKeepsIt) {
    SetUpFields("hello");
    second->SetFocus();
    second->SetSelStart(0);
    Pump(300); // the selection, had it stayed due, would come now
    EXPECT_EQ(second->SelLength(), 0);
    EXPECT_EQ(second->SelStart(), 0);
}

// The window loses the keyboard between the arrival and the idle: the selection waits for the
// window to be active again.
TEST_F(EntryArrival, AWindowDeactivatedBeforeTheIdleSelectsWhenBack) {
    SetUpFields("hello");
    auto other = std::make_shared<fw::Window>();
    other->ApplyDesign({.width = 200, .height = 100, .title = "OtherWin"});
    other->SetPosition(700, 100);
    other->Build();
    other->Show();
    Drive("xdotool search --sync --onlyvisible --name '^OtherWin$' >/dev/null");
    ASSERT_EQ(Drive(FocusWindow()), 0);
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return first->SelLength() == 3; }));
    ASSERT_EQ(
        std::system(
            "xdotool key --delay 0 Tab && xdotool search --onlyvisible --name '^OtherWin$' windowfocus"),
        0);
    ASSERT_EQ(Drive(FocusWindow(), 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return second->SelLength() == 5; }));
    EXPECT_TRUE(second->HasFocus());
    other->Close();
}
} // namespace
