// Presses on the controls that answer the mouse: push and bevel buttons run their Action
// while enabled, a label's MouseDown gets the press in its own coordinates.
#include "framework/core/Picture.h"
#include "framework/core/controls/BevelButton.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"
#include "tests/gui/ControlTestSupport.h"

namespace {

using controltest::ControlTest;

class Clicks : public ControlTest {};

TEST_F(Clicks, ButtonsRunTheirActionOnlyWhileEnabled) {
    auto& w = MakeWindow("Clicks");
    auto icon = fw::Picture::Make(16, 16);
    auto& bevel = w.Add<fw::BevelButton>(
        "UpRecordBtn", {.rect = {.left = 10, .top = 10, .width = 22, .height = 22}, .icon = icon});
    auto& push = w.Add<fw::PushButton>(
        "Push", {.rect = {.left = 60, .top = 10, .width = 80, .height = 30}, .caption = "Push"});
    int bevels = 0, pushes = 0;
    bevel.Action = [&](fw::BevelButton&) { ++bevels; };
    push.Action = [&](fw::PushButton&) { ++pushes; };
    ShowAndWait();
    EXPECT_EQ(bevel.Icon(), icon);
    // ClickAt adds the window's screen offset (kLeft, kTop = 100), so (21,21) lands inside the
    // bevel button's 10–32 square and (100,25) inside the push button's 60–140 by 10–40 area;
    // Drive's 0 means both xdotool runs succeeded.
    ASSERT_EQ(Drive(ClickAt(21, 21) + " && " + ClickAt(100, 25)), 0);
    EXPECT_EQ(bevels, 1);
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(bevel.HasFocus()) << "a bevel button never takes the focus";
    bevel.SetEnabled(false);
    push.SetEnabled(false);
    Pump(100);
    // Two more clicks inside the same buttons, now disabled, so neither Action may run.
    ASSERT_EQ(Drive(ClickAt(20, 20) + " && " + ClickAt(101, 25)), 0);
    // Push called by the program is also ignored while disabled, so both counts stay at 1.
    bevel.Push();
    push.Push();
    EXPECT_EQ(bevels, 1);
    EXPECT_EQ(pushes, 1);
    // Passing nullptr clears the icon rather than keeping the old one.
    bevel.SetIcon(nullptr);
    EXPECT_EQ(bevel.Icon(), nullptr);
}

TEST_F(Clicks, LabelMouseDownGetsThePressInItsCoordinates) {
    auto& w = MakeWindow("Label click");
    auto& label = w.Add<fw::Label>("GotoBuild", {.rect = {.left = 50, .top = 40, .width = 60, .height = 20},
                                                 .text = "->",
                                                 .alignment = fw::RectControl::Align::Center});
    std::vector<std::pair<int, int>> presses;
    label.MouseDown = [&](fw::RectControl&, int x, int y) {
        presses.emplace_back(x, y);
        return false;
    };
    ShowAndWait();
    // The label starts at (50,40), so the window point (55,45) reaches MouseDown as (5,5), offset
    // by the label's left and top.
    ASSERT_EQ(Drive(ClickAt(55, 45)), 0);
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{5, 5}}));
}

} // namespace
