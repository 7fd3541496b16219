// The debug command window hands its field's text, unchanged, to the dispatcher and shows
// the reply in a message box.
#include "framework/core/MessageBox.h"
#include "runtime/TDebugWindow.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

// Layout and CreateControls are both called before the controls are looked up.
TEST(DebugWindow, HasItsFieldAndButtonsWhereDesigned) {
    TDebugWindow window;
    window.Layout();
    window.CreateControls();
    EXPECT_EQ(window.Title(), fw::Text("Ternvale Debugger"));
    EXPECT_EQ(window.Width(), 543);
    EXPECT_EQ(window.Height(), 64);
    EXPECT_FALSE(window.Resizable);
    ASSERT_NE(window.DebugEdit(), nullptr);
    EXPECT_EQ(window.DebugEdit()->Left(), 20);
    EXPECT_EQ(window.DebugEdit()->Width(), 349);
    ASSERT_NE(window.SendBtn(), nullptr);
    ASSERT_NE(window.QuitBtn(), nullptr);
    EXPECT_EQ(window.SendBtn()->Caption(), fw::Text("Send"));
    EXPECT_EQ(window.QuitBtn()->Caption(), fw::Text("Quit"));
    // Neither button is the default or the cancel button, so Return and Escape in the field press
    // neither Send nor Quit.
    EXPECT_FALSE(window.SendBtn()->Default || window.SendBtn()->Cancel || window.QuitBtn()->Default ||
                 window.QuitBtn()->Cancel)
        << "Return and Escape press neither button";
}

TEST(DebugWindow, SendShowsTheRepliesOfTheFieldsTextAndKeepsIt) {
    auto window = std::make_shared<TDebugWindow>();
    window->Layout();
    window->CreateControls();
    // boxes.messages collects the text of each message box the window shows, and the last entry is
    // checked after each push.
    fw::RecordingPresenter boxes;
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"  echo;typed text ", "typed text"},
        {"", "InvalidParameterCount"},
        {"REQUEST:ECHO;x", "InvalidParameterCount"}, // no envelope is taken off
        {"ECHO;", ""},
    };
    // The typed text goes to the dispatcher as it is, so the dispatcher trims the blanks and
    // ignores the keyword's case, the "REQUEST:" envelope stays on and makes the request invalid,
    // and an empty reply still opens a box.
    for (const auto& c : cases) {
        window->DebugEdit()->SetText(c.typed);
        window->SendBtn()->Push();
        ASSERT_FALSE(boxes.messages.empty());
        EXPECT_EQ(boxes.messages.back(), fw::Text(c.shown)) << c.typed;
        EXPECT_EQ(window->DebugEdit()->GetText(), fw::Text(c.typed)) << "the field keeps its text";
    }
    // Four pushes give exactly four boxes, one for each push.
    EXPECT_EQ(boxes.messages.size(), 4u);
}

} // namespace
