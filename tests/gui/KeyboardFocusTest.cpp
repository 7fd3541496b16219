// Keys and focus: the focused control's KeyDown sees Tab, the arrows, Return and keypad
// Enter (as the one-character texts 9, 28-31, 13 and 3) before focus navigation does, and
// "handled" keeps the key; Tab follows the explicit tab order and skips controls that take
// no focus. Return presses the default button except in an editable text area, where it
// types a line break, and on a focused push button, which it presses.
#include "framework/core/Keyboard.h"
#include "framework/core/controls/BevelButton.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextArea.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using controltest::ControlTest;
using fw::Text;

class KeyboardFocus : public ControlTest {};

TEST(KeyText, KeysWithoutCharactersHaveCodesOfTheirOwn) {
    struct Case {
        unsigned keysym;
        uint32_t character;
        uint32_t code;
    } cases[] = {{0xff09, 9, 9},   {0xfe20, 0, 9},   {0xff0d, 13, 13},         {0xff8d, 13, 3},
                 {0xff51, 0, 28},  {0xff53, 0, 29},  {0xff52, 0, 30},          {0xff54, 0, 31},
                 {0x61, 'a', 'a'}, {0x41, 'A', 'A'}, {0x20ac, 0x20ac, 0x20ac}, {0xff1b, 27, 27}};
    for (const auto& c : cases)
        EXPECT_EQ(fw::KeyText(c.keysym, c.character), Text::Chr(c.code)) << c.keysym;
    EXPECT_TRUE(fw::KeyText(0xffe1, 0).IsEmpty()) << "Shift alone types nothing";
}

// Every control type with a key event gets the same keys; each row is one control type.
TEST_F(KeyboardFocus, KeyDownSeesNavigationKeysAsCharacterCodes) {
    auto& w = MakeWindow("Keys");
    std::vector<fw::RectControl*> targets = {
        &w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30}}),
        &w.Add<fw::PopupMenu>("Popup", {.rect = {.left = 10, .top = 50, .width = 200, .height = 30},
                                        .rows = {"a", "b"},
                                        .listIndex = 0}),
        &w.Add<fw::ComboBox>("Combo",
                             {.rect = {.left = 10, .top = 90, .width = 200, .height = 30}, .rows = {"a"}}),
        &w.Add<fw::Canvas>("Canvas", {.rect = {.left = 10, .top = 130, .width = 100, .height = 60}}),
    };
    ShowAndWait();
    for (fw::RectControl* c : targets) {
        std::vector<uint32_t> codes;
        c->KeyDown = [&](fw::RectControl&, const Text& key) {
            codes.push_back(static_cast<uint32_t>(static_cast<unsigned char>(key.ToUTF8()[0])));
            return true; // keeps every key: Tab must not move the focus
        };
        c->SetFocus();
        Pump(100);
        ASSERT_TRUE(c->HasFocus()) << c->Name().ToUTF8();
        ASSERT_EQ(Drive(Keys("Tab Return KP_Enter Left Right Up Down x")), 0);
        EXPECT_EQ(codes, (std::vector<uint32_t>{9, 13, 3, 28, 29, 30, 31, 'x'})) << c->Name().ToUTF8();
        EXPECT_TRUE(c->HasFocus()) << c->Name().ToUTF8() << ": a handled Tab keeps the focus";
        c->KeyDown = nullptr;
    }
    auto& field = static_cast<fw::TextField&>(*targets[0]);
    EXPECT_TRUE(field.GetText().IsEmpty()) << "handled keys never reach the field";
}

TEST_F(KeyboardFocus, UnhandledKeysReachTheControlAndReturnTheDefaultButton) {
    auto& w = MakeWindow("Unhandled");
    auto& field =
        w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30}});
    auto& ok = w.Add<fw::PushButton>(
        "OK",
        {.rect = {.left = 10, .top = 60, .width = 80, .height = 30}, .caption = "OK", .isDefault = true});
    std::vector<std::string> keys;
    field.KeyDown = [&](fw::RectControl&, const Text& key) {
        keys.push_back(key.ToUTF8());
        return false;
    };
    int pushed = 0;
    ok.Action = [&](fw::PushButton&) { ++pushed; };
    ShowAndWait();
    field.SetFocus();
    Pump(100);
    ASSERT_EQ(Drive(Keys("a b Return")), 0);
    EXPECT_EQ(field.GetText(), Text("ab"));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "\r"}));
    EXPECT_EQ(pushed, 1) << "Return the field leaves goes to the default button";
}

// Each row types "a", a key and "b" into one control of a window whose default button is OK.
TEST_F(KeyboardFocus, ReturnTypesALineBreakInATextAreaAndPressesTheDefaultButtonElsewhere) {
    auto& w = MakeWindow("Return");
    auto& field =
        w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30}});
    auto& area = w.Add<fw::TextArea>("Area", {.rect = {.left = 10, .top = 50, .width = 200, .height = 80}});
    auto& shown = w.Add<fw::TextArea>(
        "ReadOnly", {.rect = {.left = 10, .top = 140, .width = 200, .height = 60}, .readOnly = true});
    auto& ok = w.Add<fw::PushButton>(
        "OK",
        {.rect = {.left = 250, .top = 10, .width = 80, .height = 30}, .caption = "OK", .isDefault = true});
    auto& cancel = w.Add<fw::PushButton>(
        "Cancel",
        {.rect = {.left = 250, .top = 50, .width = 80, .height = 30}, .caption = "Cancel", .isCancel = true});
    auto& popup = w.Add<fw::PopupMenu>(
        "Popup",
        {.rect = {.left = 250, .top = 90, .width = 80, .height = 30}, .rows = {"x", "y"}, .listIndex = 0});
    int okPushes = 0, cancelPushes = 0;
    ok.Action = [&](fw::PushButton&) { ++okPushes; };
    cancel.Action = [&](fw::PushButton&) { ++cancelPushes; };
    auto keepReturn = [](fw::RectControl&, const Text& key) { return key == Text("\r"); };
    struct Case {
        fw::RectControl* control;
        const char* key;
        bool keepsReturnInKeyDown;
        const char* typed;
        int okPushes, cancelPushes;
    } cases[] = {
        {&area, "Return", false, "a\nb", 0, 0},
        {&area, "KP_Enter", false, "a\nb", 0, 0},
        {&area, "Escape", false, "ab", 0, 1},
        {&area, "Return", true, "ab", 0, 0},
        {&shown, "Return", false, "", 1, 0},
        {&field, "Return", false, "ab", 1, 0},
        {&field, "KP_Enter", false, "ab", 1, 0},
        // A focused push button is the default while it has the focus: Return presses it.
        {&cancel, "Return", false, "", 0, 1},
        {&popup, "Return", false, "", 1, 0},
    };
    ShowAndWait();
    for (const Case& c : cases) {
        const std::string row =
            c.control->Name().ToUTF8() + " " + c.key + (c.keepsReturnInKeyDown ? " kept by KeyDown" : "");
        field.SetText("");
        area.SetText("");
        okPushes = cancelPushes = 0;
        c.control->KeyDown = nullptr;
        if (c.keepsReturnInKeyDown) c.control->KeyDown = keepReturn;
        c.control->SetFocus();
        Pump(100);
        ASSERT_TRUE(c.control->HasFocus()) << row;
        ASSERT_EQ(Drive(Keys(std::string("a ") + c.key + " b")), 0) << row;
        const Text typed = c.control == &field ? field.GetText()
                           : c.control == &area || c.control == &shown
                               ? static_cast<fw::TextArea*>(c.control)->GetText()
                               : Text();
        EXPECT_EQ(typed.ToUTF8(), c.typed) << row;
        EXPECT_EQ(okPushes, c.okPushes) << row;
        EXPECT_EQ(cancelPushes, c.cancelPushes) << row;
        c.control->KeyDown = nullptr;
    }
}

TEST_F(KeyboardFocus, TabFollowsTabIndexAndSkipsControlsWithoutFocus) {
    auto& w = MakeWindow("Tab order");
    std::vector<std::string> order;
    auto track = [&](fw::RectControl& c) {
        c.GotFocus = [&](fw::RectControl& f) { order.push_back(f.Name().ToUTF8()); };
    };
    // Made in another order than their tab numbers; labels, bevel buttons and a control
    // taken out of the order are never visited.
    track(w.Add<fw::TextField>(
        "Third", {.rect = {.left = 10, .top = 10, .width = 150, .height = 30, .tabIndex = 30}}));
    track(
        w.Add<fw::Label>("Label", {.rect = {.left = 10, .top = 50, .width = 150, .height = 20, .tabIndex = 5},
                                   .text = "Label"}));
    track(w.Add<fw::BevelButton>(
        "Bevel", {.rect = {.left = 170, .top = 10, .width = 22, .height = 22, .tabIndex = 6}}));
    track(w.Add<fw::TextField>("First",
                               {.rect = {.left = 10, .top = 80, .width = 150, .height = 30, .tabIndex = 1}}));
    track(w.Add<fw::CheckBox>(
        "Second",
        {.rect = {.left = 10, .top = 120, .width = 150, .height = 24, .tabIndex = 2}, .caption = "Box"}));
    track(w.Add<fw::PushButton>(
        "Skipped",
        {.rect = {.left = 10, .top = 160, .width = 80, .height = 30, .tabIndex = 3, .tabStop = false},
         .caption = "Skip"}));
    track(w.Add<fw::PopupMenu>(
        "Fourth",
        {.rect = {.left = 200, .top = 80, .width = 150, .height = 30, .tabIndex = 40}, .rows = {"a"}}));
    // An editable text area passes Tab on too: a keyboard user would be held in it.
    auto& area = w.Add<fw::TextArea>(
        "Fifth", {.rect = {.left = 200, .top = 120, .width = 150, .height = 60, .tabIndex = 50}});
    track(area);
    ShowAndWait();
    w.Get<fw::TextField>("First").SetFocus();
    Pump(100);
    ASSERT_EQ(Drive(Keys("Tab Tab Tab Tab Tab")), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth", "First"}));
    EXPECT_EQ(area.GetText().ToUTF8(), "") << "Tab typed no tab into the text area";
    EXPECT_FALSE(w.Get<fw::Label>("Label").AcceptsFocus());
    EXPECT_FALSE(w.Get<fw::BevelButton>("Bevel").AcceptsFocus());
}

TEST_F(KeyboardFocus, TheLastControlGivenTheFocusBeforeTheWindowShowsHasIt) {
    for (const bool laterFirst : {true, false}) {
        auto& w = MakeWindow(laterFirst ? "Focus before show 1" : "Focus before show 2");
        auto& a = w.Add<fw::TextField>("A", {.rect = {.left = 10, .top = 10, .width = 150, .height = 30}});
        auto& b = w.Add<fw::TextField>("B", {.rect = {.left = 10, .top = 50, .width = 150, .height = 30}});
        fw::RectControl& last = laterFirst ? a : b;
        (laterFirst ? b : a).SetFocus();
        last.SetFocus();
        ShowAndWait();
        Drive(FocusWindow());
        for (int i = 0; i < 100 && !last.HasFocus(); ++i)
            Pump(20);
        EXPECT_TRUE(last.HasFocus()) << "given last: " << last.Name().ToUTF8();
        w.Close();
    }
}

// A window that comes back (shown again, or active again after another window had the
// keyboard) gives the focus back without giving it again: the field keeps the caret where the
// user left it, and a screen reader hears no second arrival. The control the program chose
// before the window first showed takes the focus back too after it lost it while hidden.
TEST_F(KeyboardFocus, AWindowComingBackKeepsTheCaretAndTheControlItHad) {
    auto& w = MakeWindow("Comes back");
    auto& first =
        w.Add<fw::TextField>("First", {.rect = {.left = 10, .top = 10, .width = 150, .height = 30}});
    auto& field =
        w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 50, .width = 150, .height = 30}});
    field.SetText("caret here");
    field.SetFocus(); // chosen before the window shows
    ShowAndWait();
    Drive(FocusWindow());
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i)
            Pump(20);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return field.HasFocus(); }));
    field.SetSelStart(3);
    field.SetSelLength(0);
    auto caretKept = [&] { return field.HasFocus() && field.SelStart() == 3 && field.SelLength() == 0; };

    w.Hide();
    Pump(20);
    w.Show();
    Drive(FocusWindow());
    EXPECT_TRUE(waitFor(caretKept)) << "shown again: focus " << field.HasFocus() << ", selection "
                                    << field.SelStart() << "+" << field.SelLength();

    auto other = std::make_shared<fw::Window>();
    other->ApplyDesign({.width = 200, .height = 100, .title = "Another window"});
    other->SetPosition(500, 100);
    other->Build();
    other->Add<fw::TextField>("Elsewhere", {.rect = {.left = 10, .top = 10, .width = 150, .height = 30}});
    other->Show();
    Drive("xdotool search --sync --onlyvisible --name '^Another window$' windowfocus --sync");
    Drive(FocusWindow());
    EXPECT_TRUE(waitFor(caretKept)) << "active again: focus " << field.HasFocus() << ", selection "
                                    << field.SelStart() << "+" << field.SelLength();
    other->Close();

    // The program gives the field the focus while the window is hidden, and the window shows
    // with it; then the field is disabled, and enabled while the window is hidden: shown again,
    // it has the focus back, not the first control.
    w.Hide();
    Pump(20);
    field.SetFocus();
    w.Show();
    Drive(FocusWindow());
    EXPECT_TRUE(waitFor([&] { return field.HasFocus(); })) << "chosen while hidden";
    field.SetEnabled(false);
    w.Hide();
    Pump(20);
    field.SetEnabled(true);
    w.Show();
    Drive(FocusWindow());
    EXPECT_TRUE(waitFor([&] { return field.HasFocus(); })) << "first control focused: " << first.HasFocus();
}

// A field reached by Tab or Shift+Tab has its text selected as the toolkit selects it: an
// editable field's whole text, also after the user selected part of it before leaving; a
// read-only field's none. A click into a field selects nothing: the caret goes where it clicked.
TEST_F(KeyboardFocus, AFieldReachedByKeysIsSelectedAsTheToolkitSelectsIt) {
    auto& w = MakeWindow("Arrival selection");
    auto& before = w.Add<fw::TextField>(
        "Before", {.rect = {.left = 10, .top = 10, .width = 150, .height = 30}, .text = "before"});
    auto& field = w.Add<fw::TextField>(
        "Field", {.rect = {.left = 10, .top = 50, .width = 150, .height = 30}, .text = "hello world"});
    auto& fixed = w.Add<fw::TextField>("Fixed", {.rect = {.left = 10, .top = 90, .width = 150, .height = 30},
                                                 .text = "fixed text",
                                                 .readOnly = true});
    ShowAndWait();
    auto selection = [](fw::TextField& f) {
        return std::to_string(f.HasFocus()) + ":" + std::to_string(f.SelStart()) + "+" +
               std::to_string(f.SelLength());
    };
    before.SetFocus();
    Pump(100);
    ASSERT_EQ(Drive(Keys("Tab")), 0);
    EXPECT_EQ(selection(field), "1:0+11") << "Tab";
    ASSERT_EQ(Drive(Keys("Tab")), 0);
    EXPECT_EQ(selection(fixed).substr(0, 2), "1:") << "Tab to the read-only field";
    EXPECT_EQ(fixed.SelLength(), 0) << "a read-only field is not selected on arrival";
    ASSERT_EQ(Drive(Keys("shift+Tab")), 0);
    EXPECT_EQ(selection(field), "1:0+11") << "Shift+Tab";

    field.SetSelStart(2);
    field.SetSelLength(3); // the user's own selection, then away and back by keys
    ASSERT_EQ(Drive(Keys("shift+Tab Tab")), 0);
    EXPECT_EQ(selection(field), "1:0+11") << "back by Tab after a selection of the user's";

    field.SetSelStart(2);
    field.SetSelLength(3);
    ASSERT_EQ(Drive(Keys("shift+Tab")), 0);
    ASSERT_TRUE(before.HasFocus());
    ASSERT_EQ(Drive(ClickAt(140, 65)), 0);
    EXPECT_TRUE(field.HasFocus());
    EXPECT_EQ(field.SelLength(), 0) << "a click selects nothing: " << selection(field);
}

TEST_F(KeyboardFocus, ModifierAndMouseButtonStateAtAnyMoment) {
    MakeWindow("State");
    ShowAndWait();
    EXPECT_FALSE(fw::ShiftKeyDown());
    EXPECT_FALSE(fw::MouseButtonDown());
    ASSERT_EQ(Drive("xdotool keydown Shift_L mousemove 150 150 mousedown 1"), 0);
    EXPECT_TRUE(fw::ShiftKeyDown());
    EXPECT_FALSE(fw::ControlKeyDown());
    EXPECT_TRUE(fw::MouseButtonDown());
    ASSERT_EQ(Drive("xdotool keyup Shift_L mouseup 1 keydown ctrl"), 0);
    EXPECT_FALSE(fw::ShiftKeyDown());
    EXPECT_TRUE(fw::ControlKeyDown());
    EXPECT_TRUE(fw::CommandKeyDown());
    EXPECT_FALSE(fw::MouseButtonDown());
    ASSERT_EQ(Drive("xdotool keyup ctrl"), 0);
}

} // namespace
