// The runtime's control window and its life's timers as they are made, and its menu bar.
#include "framework/core/EventLoop.h"
#include "runtime/MenuBar1.h"
#include "runtime/RuntimeLife.h"
#include "runtime/ShutdownWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeProcess, ControlWindowAndLifeAreMadeWithTheFourTimers) {
    auto window = std::make_shared<ShutdownWindow>();
    window->Build();
    EXPECT_EQ(window->Title(), fw::Text("Software License"));
    EXPECT_EQ(window->Width(), 302);
    EXPECT_EQ(window->Height(), 90);
    EXPECT_FALSE(window->Resizable);
    RuntimeLife life;
    struct Expected {
        const char* name;
        fw::Timer& timer;
        int period;
        fw::Timer::Mode mode;
    };
    const Expected timers[] = {
        {"FinishedTimer", life.FinishedTimer(), 100, fw::Timer::Mode::Off},
        {"AppleEventTimer", life.AppleEventTimer(), 200, fw::Timer::Mode::Multiple},
        {"NoActivityTimer", life.NoActivityTimer(), 120000, fw::Timer::Mode::Single},
        {"ClipOrControlScannerTimer", life.ClipOrControlScannerTimer(), 1000, fw::Timer::Mode::Off},
    };
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer.Period(), t.period) << t.name;
        EXPECT_EQ(t.timer.RunMode(), t.mode) << t.name;
    }
    for (const auto& t : timers)
        t.timer.SetMode(fw::Timer::Mode::Off);
}

TEST(RuntimeProcess, HiddenControlWindowNeverReachesTheDisplay) {
    auto window = std::make_shared<ShutdownWindow>();
    window->Build();
    window->HideIt();
    bool waited = false;
    fw::RunLater(50, [&waited] { waited = true; });
    fw::RunLoopUntil([&waited] { return waited; });
    EXPECT_EQ(window->native, nullptr);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Left(), -1000);
    EXPECT_EQ(window->Top(), -1000);
}

TEST(RuntimeProcess, MenuBarHasFileEditAndAnEmptyMenu) {
    auto bar = MenuBar1::Shared();
    EXPECT_EQ(bar, MenuBar1::Shared());
    const auto& menus = bar->Children();
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0]->Caption, fw::Text("&File"));
    EXPECT_EQ(menus[1]->Caption, fw::Text("Edit "));
    EXPECT_EQ(menus[2]->Caption, fw::Text(""));
    EXPECT_TRUE(menus[2]->Children().empty());
    ASSERT_EQ(menus[0]->Children().size(), 1u);
    EXPECT_NE(dynamic_cast<fw::QuitMenuItem*>(menus[0]->Children()[0].get()), nullptr);
    EXPECT_EQ(menus[0]->Children()[0]->Shortcut, fw::Text("Ctrl+Q"));
    const char* edit[][3] = {{"EditUndo", "&Undo", "Ctrl+Z"},   {"UntitledMenu0", "-", ""},
                             {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
                             {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "Clear", ""}};
    const auto& items = menus[1]->Children();
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Name, fw::Text(edit[i][0]));
        EXPECT_EQ(items[i]->Caption, fw::Text(edit[i][1]));
        EXPECT_EQ(items[i]->Shortcut, fw::Text(edit[i][2]));
    }
}

} // namespace
