// Change events of the controls: each fires before the changing call returns, once for each
// real change, for changes made by code (before and while the window is on screen) and by
// the user (xdotool).
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/RadioButton.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"

#include <functional>
#include <vector>

namespace {

using controltest::ControlTest;
using fw::Text;

// Fixture shared by the code-driven and the user-driven change tests.
class ChangeEvents : public ControlTest {};

// One step of code: what it does and how many change events must have fired when it returns.
struct Step {
    const char* what;
    std::function<void()> run;
    // The exact number of change events expected while run executes; zero asserts that the step
    // fires none.
    int events;
};

// The counter is taken by const reference so each step reads the value the handlers have raised. A
// step passes when the increase across run equals its events, e.g. 1 for SetText("abc") on an
// empty field.
void RunSteps(const std::vector<Step>& steps, const int& counter) {
    for (const auto& s : steps) {
        const int before = counter;
        s.run();
        EXPECT_EQ(counter - before, s.events) << s.what;
    }
}

// Each table runs once before the window is shown and once while it is on screen, where the
// native widgets' own signals must not add events.
class CodeChanges : public ChangeEvents, public ::testing::WithParamInterface<bool> {
  protected:
    // The parameter decides whether the window is on screen before the steps, so each table runs
    // in both states.
    void MaybeShow() {
        if (GetParam()) ShowAndWait();
    }
};

TEST_P(CodeChanges, TextField) {
    auto& w = MakeWindow("Text field");
    auto& f = w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 24}});
    int n = 0;
    // Comparing against the field read directly checks that the event fires after the new text is
    // stored.
    f.TextChange = [&](fw::TextField& t) {
        ++n;
        EXPECT_EQ(t.GetText(), f.GetText());
    };
    MaybeShow();
    // Only a real change of the text counts: repeating "abc" fires nothing, and moving the
    // selection start is no text change.
    RunSteps({{"new text", [&] { f.SetText("abc"); }, 1},
              {"same text", [&] { f.SetText("abc"); }, 0},
              {"other text", [&] { f.SetText("abd"); }, 1},
              {"empty", [&] { f.SetText(""); }, 1},
              {"selection only", [&] { f.SetSelStart(0); }, 0}},
             n);
}

TEST_P(CodeChanges, CheckBox) {
    auto& w = MakeWindow("Check box");
    auto& box = w.Add<fw::CheckBox>(
        "Box", {.rect = {.left = 10, .top = 10, .width = 120, .height = 20}, .caption = "Default"});
    int n = 0;
    box.Action = [&](fw::CheckBox&) { ++n; };
    MaybeShow();
    RunSteps({{"on", [&] { box.SetValue(true); }, 1},
              {"on again", [&] { box.SetValue(true); }, 0},
              {"off", [&] { box.SetValue(false); }, 1}},
             n);
    EXPECT_FALSE(box.Value());
}

TEST_P(CodeChanges, RadioGroup) {
    auto& w = MakeWindow("Radio");
    fw::RadioButton* r[3];
    int actions[3] = {0, 0, 0};
    // Three buttons in one window; the third starts on from its design, before any Action is set.
    for (int i = 0; i < 3; ++i) {
        r[i] = &w.Add<fw::RadioButton>("Radio" + std::to_string(i),
                                       {.rect = {.left = 10 + 120 * i, .top = 10, .width = 110, .height = 20},
                                        .caption = "R",
                                        .value = i == 2});
        // i is captured by value so each handler counts its own button after the loop moves on.
        r[i]->Action = [&actions, i](fw::RadioButton&) { ++actions[i]; };
    }
    MaybeShow();
    int total = 0;
    // The actions are spread over three counters, so each step recomputes total after its call for
    // RunSteps to compare. The comma runs both in one statement.
    auto count = [&] { total = actions[0] + actions[1] + actions[2]; };
    RunSteps({{"first on", [&] { r[0]->SetValue(true), count(); }, 1},
              {"first on again", [&] { r[0]->SetValue(true), count(); }, 0},
              {"second on", [&] { r[1]->SetValue(true), count(); }, 1},
              {"second off", [&] { r[1]->SetValue(false), count(); }, 0}},
             total);
    EXPECT_EQ(actions[0], 1);
    EXPECT_EQ(actions[1], 1);
    EXPECT_EQ(actions[2], 0) << "made on by its design, before its handler was bound";
    EXPECT_FALSE(r[0]->Value() || r[1]->Value() || r[2]->Value()) << "turning one off leaves all off";
    // Turning the third on afterwards clears the other two, as choosing does.
    r[2]->SetValue(true);
    EXPECT_TRUE(r[2]->Value() && !r[0]->Value() && !r[1]->Value());
}

TEST_P(CodeChanges, PopupMenuRows) {
    auto& w = MakeWindow("Popup");
    auto& p = w.Add<fw::PopupMenu>("Popup", {.rect = {.left = 10, .top = 10, .width = 200, .height = 24}});
    int n = 0;
    p.Change = [&](fw::PopupMenu& m) {
        ++n;
        EXPECT_EQ(m.ListIndex(), p.ListIndex());
    };
    MaybeShow();
    // Trace of the selection: adding rows selects nothing, and selecting b fires once. Inserting z
    // moves b to index 2 without an event, as do removing c after it and renaming row 0. Removing
    // b itself fires once and leaves no row selected, so selecting none again fires nothing.
    RunSteps({{"add rows", [&] { p.AddRow("a"), p.AddRow("b"), p.AddRow("c"); }, 0},
              {"select", [&] { p.SetListIndex(1); }, 1},
              {"select the same", [&] { p.SetListIndex(1); }, 0},
              {"insert before the selected", [&] { p.InsertRow(0, "z"); }, 0},
              {"remove a row after it", [&] { p.RemoveRow(3); }, 0},
              {"rename a row", [&] { p.SetList(0, "y"); }, 0},
              {"remove the selected row", [&] { p.RemoveRow(2); }, 1},
              {"select none again", [&] { p.SetListIndex(-1); }, 0},
              {"select", [&] { p.SetListIndex(0); }, 1},
              {"delete all", [&] { p.DeleteAllRows(); }, 1},
              {"delete all of none", [&] { p.DeleteAllRows(); }, 0}},
             n);
    EXPECT_EQ(p.ListCount(), 0);
    EXPECT_EQ(p.ListIndex(), -1);
    EXPECT_TRUE(p.GetText().IsEmpty());
    // With no rows, index 0 is out of range for selecting and removing, and 1 is out of range for
    // inserting.
    EXPECT_THROW(p.SetListIndex(0), fw::OutOfBoundsException);
    EXPECT_THROW(p.RemoveRow(0), fw::OutOfBoundsException);
    EXPECT_THROW(p.InsertRow(1, "x"), fw::OutOfBoundsException);
}

TEST_P(CodeChanges, ComboBox) {
    auto& w = MakeWindow("Combo");
    auto& c = w.Add<fw::ComboBox>("Combo", {.rect = {.left = 10, .top = 10, .width = 200, .height = 24},
                                            .rows = {"AudioVideo", "Audio", "Video"}});
    // The first row is chosen at creation, before the handler is bound, so it adds nothing to n.
    EXPECT_EQ(c.ListIndex(), 0) << "the first item is selected at creation";
    EXPECT_EQ(c.GetText(), Text("AudioVideo"));
    int n = 0;
    c.Change = [&](fw::PopupMenu&) { ++n; };
    MaybeShow();
    // Setting the text of the chosen row changes nothing, and removing the chosen row fires no
    // event here, unlike a popup menu. Choosing row 1 after that selects Audio.
    RunSteps({{"typed-in text", [&] { c.SetText("Games"); }, 1},
              {"same text", [&] { c.SetText("Games"); }, 0},
              {"choose a row", [&] { c.SetListIndex(2); }, 1},
              {"text of the chosen row", [&] { c.SetText("Video"); }, 0},
              {"remove the chosen row", [&] { c.RemoveRow(2); }, 0},
              {"choose a row", [&] { c.SetListIndex(1); }, 1}},
             n);
    EXPECT_EQ(c.GetText(), Text("Audio"));
    EXPECT_EQ(c.ListIndex(), 1);
    c.SetText("Other");
    EXPECT_EQ(c.ListIndex(), -1) << "typed text that is no row leaves no row chosen";
    // Selection lengths are clipped to the text: "Other" has 5 characters, so from start 2 the
    // longest selection is 3.
    c.SetSelStart(2);
    c.SetSelLength(1000000);
    EXPECT_EQ(c.SelStart(), 2);
    EXPECT_EQ(c.SelLength(), 3);
}

TEST_P(CodeChanges, ScrollBar) {
    auto& w = MakeWindow("Scroll");
    auto& s = w.Add<fw::ScrollBar>("Bar", {.rect = {.left = 10, .top = 10, .width = 300, .height = 16},
                                           .maximum = 50,
                                           .lineStep = 1,
                                           .pageStep = 10});
    int n = 0;
    s.ValueChanged = [&](fw::ScrollBar&) { ++n; };
    MaybeShow();
    // With a maximum of 50, 500 is clipped to 50 and 501 stays there. Lowering the maximum to 20
    // drags the value down and fires; raising it to 80 leaves 20 alone.
    RunSteps({{"value", [&] { s.SetValue(5); }, 1},
              {"same value", [&] { s.SetValue(5); }, 0},
              {"past the maximum", [&] { s.SetValue(500); }, 1},
              {"past it again", [&] { s.SetValue(501); }, 0},
              {"maximum below the value", [&] { s.SetMaximum(20); }, 1},
              {"maximum above it", [&] { s.SetMaximum(80); }, 0},
              {"step sizes", [&] { s.SetPageStep(30), s.SetLineStep(3); }, 0}},
             n);
    EXPECT_EQ(s.Value(), 20);
}

TEST_P(CodeChanges, ScrollBarMaximumBelowTheMinimumEmptiesTheRange) {
    auto& w = MakeWindow("Empty range");
    auto& s = w.Add<fw::ScrollBar>(
        "Bar", {.rect = {.left = 10, .top = 10, .width = 16, .height = 300}, .maximum = 50, .pageStep = 10});
    int n = 0;
    s.ValueChanged = [&](fw::ScrollBar&) { ++n; };
    MaybeShow();
    // Events: setting 7 fires, and the maximum of -1 forcing the value to 0 fires. Then 3 is
    // refused while the range is empty, raising the maximum to 9 keeps 0, and setting 3 fires, for
    // three in all.
    s.SetValue(7);
    s.SetMaximum(-1);
    EXPECT_EQ(s.Maximum(), -1) << "kept as set";
    EXPECT_EQ(s.Value(), 0) << "the value goes to the minimum";
    s.SetValue(3);
    EXPECT_EQ(s.Value(), 0);
    s.SetMaximum(9);
    s.SetValue(3);
    EXPECT_EQ(s.Maximum(), 9);
    EXPECT_EQ(s.Value(), 3);
    EXPECT_EQ(n, 3);
}

// Runs every CodeChanges test twice, named by whether the window was shown.
INSTANTIATE_TEST_SUITE_P(ShownOrNot, CodeChanges, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "NotShown"; });

TEST_F(ChangeEvents, UserChangesFireOncePerChange) {
    auto& w = MakeWindow("User changes");
    auto& field =
        w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30}});
    auto& box = w.Add<fw::CheckBox>(
        "Box", {.rect = {.left = 10, .top = 50, .width = 120, .height = 24}, .caption = "Box"});
    auto& r1 = w.Add<fw::RadioButton>(
        "R1", {.rect = {.left = 10, .top = 90, .width = 100, .height = 24}, .caption = "One", .value = true});
    auto& r2 = w.Add<fw::RadioButton>(
        "R2", {.rect = {.left = 150, .top = 90, .width = 100, .height = 24}, .caption = "Two"});
    auto& combo = w.Add<fw::ComboBox>(
        "Combo", {.rect = {.left = 10, .top = 130, .width = 200, .height = 30}, .rows = {"a", "b"}});
    auto& bar = w.Add<fw::ScrollBar>(
        "Bar",
        {.rect = {.left = 10, .top = 200, .width = 300, .height = 16}, .maximum = 100, .pageStep = 10});
    std::vector<std::string> texts;
    int boxActions = 0, r1Actions = 0, r2Actions = 0, comboChanges = 0, barChanges = 0;
    field.TextChange = [&](fw::TextField& f) { texts.push_back(f.GetText().ToUTF8()); };
    box.Action = [&](fw::CheckBox&) { ++boxActions; };
    r1.Action = [&](fw::RadioButton&) { ++r1Actions; };
    r2.Action = [&](fw::RadioButton&) { ++r2Actions; };
    combo.Change = [&](fw::PopupMenu&) { ++comboChanges; };
    bar.ValueChanged = [&](fw::ScrollBar&) { ++barChanges; };
    ShowAndWait();

    // The click at 50,25 lands in the field. Typing two characters gives one event each, carrying
    // the text so far.
    ASSERT_EQ(Drive(FocusWindow() + " && " + ClickAt(50, 25) + " && xdotool type --delay 60 xy"), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "xy"}));

    // 20,62 is inside the check box, which spans 50 to 74 vertically.
    ASSERT_EQ(Drive(ClickAt(20, 62)), 0);
    EXPECT_EQ(boxActions, 1);
    EXPECT_TRUE(box.Value());

    // The second click lands where the pointer already is, on the now chosen second button.
    ASSERT_EQ(Drive(ClickAt(160, 102) + " && sleep 0.2 && xdotool click 1"), 0);
    EXPECT_EQ(r2Actions, 1) << "a second click on a chosen radio button changes nothing";
    EXPECT_EQ(r1Actions, 0);
    EXPECT_TRUE(r2.Value());
    EXPECT_FALSE(r1.Value());

    // End then BackSpace deletes the "a" and then q is typed, so the text passes through empty to
    // q and matches no row.
    ASSERT_EQ(
        Drive(ClickAt(60, 145) + " && xdotool key --delay 60 End BackSpace && xdotool type --delay 60 q"), 0);
    EXPECT_EQ(combo.GetText(), Text("q"));
    EXPECT_EQ(comboChanges, 2) << "one change for the deleted character, one for the typed one";
    EXPECT_EQ(combo.ListIndex(), -1);

    // 250,208 is on the bar to the right of its thumb, which sits at value 0: a click in the
    // trough.
    ASSERT_EQ(Drive(ClickAt(250, 208)), 0);
    EXPECT_GT(bar.Value(), 0);
    EXPECT_EQ(barChanges, 1) << "a click in the trough moves the bar once";
}

TEST_F(ChangeEvents, UserChoosesAPopupRow) {
    auto& w = MakeWindow("Popup user");
    auto& p = w.Add<fw::PopupMenu>("Popup", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30},
                                             .rows = {"red", "green", "blue"},
                                             .listIndex = 0});
    std::vector<int> seen;
    p.Change = [&](fw::PopupMenu& m) { seen.push_back(m.ListIndex()); };
    ShowAndWait();
    // The wheel over a closed popup menu moves its selection one row.
    ASSERT_EQ(Drive("xdotool mousemove " + std::to_string(kLeft + 60) + " " +
                    std::to_string(kTop + 25) + " click 5"),
              0);
    // A single entry of 1 shows the event fired once, with the new index already set.
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(p.GetText(), Text("green"));
}

TEST_F(ChangeEvents, TextFieldSelectionFollowsCodeFocusAndUser) {
    auto& w = MakeWindow("Selection");
    auto& f = w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30},
                                             .text = "hello",
                                             .alignment = fw::RectControl::Align::Right});
    // The styles and alignment are set and read back before the window is shown.
    f.SetBold(true);
    f.SetItalic(true);
    f.SetUnderline(true);
    EXPECT_TRUE(f.Bold() && f.Italic() && f.Underline());
    EXPECT_EQ(f.Alignment(), fw::RectControl::Align::Right);
    ShowAndWait();
    // Pump lets the focus arrive before the selection is read.
    f.SetFocus();
    Pump(100);
    EXPECT_EQ(f.SelStart(), 0);
    EXPECT_EQ(f.SelLength(), 5) << "focus selects the whole text";
    // Moving the start collapses the selection to nothing.
    f.SetSelStart(1);
    EXPECT_EQ(f.SelLength(), 0);
    f.SetSelLength(1000000);
    EXPECT_EQ(f.SelLength(), 4) << "a length past the end selects to the end";
    EXPECT_EQ(f.SelText(), fw::Text("ello"));
    // The typed x replaces the four selected characters, leaving the caret after it at 2.
    ASSERT_EQ(Drive(Keys("x")), 0);
    EXPECT_EQ(f.GetText(), fw::Text("hx")) << "typing replaces the selection set by code";
    EXPECT_EQ(f.SelStart(), 2);
    EXPECT_EQ(f.SelLength(), 0);
}

} // namespace
