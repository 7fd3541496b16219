// Channel keywords that steer the runtime's flags and its control window.
#include "runtime/Commands.h"
#include "runtime/RuntimeLife.h"
#include "runtime/ShutdownWindow.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

fw::Text Ask(const char* request) {
    return Commands::DoValidation(fw::Text(request));
}

TEST(Keywords, RunUntilQuitKeepsRunningAndScansUntilTheEnd) {
    RuntimeLife& life = RuntimeLife::Shared();
    life.SetKeepRunning(false);
    life.ClipOrControlScannerTimer().SetMode(fw::Timer::Mode::Off);

    EXPECT_EQ(Ask("RUNUNTILQUIT;ignored"), fw::Text("Done"));
    EXPECT_TRUE(life.KeepRunning());
    EXPECT_EQ(life.ClipOrControlScannerTimer().RunMode(), fw::Timer::Mode::Multiple);
    EXPECT_EQ(life.ClipOrControlScannerTimer().Period(), 1000);

    EXPECT_EQ(Ask("quit"), fw::Text("Done"));
    EXPECT_FALSE(life.KeepRunning());
    EXPECT_EQ(life.ClipOrControlScannerTimer().RunMode(), fw::Timer::Mode::Multiple)
        << "QUIT leaves the scanner running";
    life.ClipOrControlScannerTimer().SetMode(fw::Timer::Mode::Off);
}

struct TitleCase {
    const char* request;
    const char* title; // UTF-8
};

TEST(Keywords, WindowShowKeywordsSetTheTitleAndShowTheWindow) {
    auto window = ShutdownWindow::Shared();
    const TitleCase cases[] = {
        {"WINDOWSHOWTITLE;My Title", "My Title"},
        {"WINDOWSHOWTITLE", ""},
        {"windowshowtitle;a;b", "a"},
        {"WINDOWSHOWTITLEUTF16HEX;410062006300", "Abc"},
        {"WINDOWSHOWTITLEUTF16HEX;E900AC203DD800DE", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"WINDOWSHOWTITLEUTF16HEX;41006", "A"}, // a final unpaired digit is ignored
        {"WINDOWSHOWTITLEUTF16HEX;4a00", "j"},  // lower-case digits are not hexadecimal
        {"WINDOWSHOWTITLEUTF16HEX", ""},
    };
    for (const TitleCase& c : cases) {
        window->HideIt();
        EXPECT_EQ(Ask(c.request), fw::Text("Done")) << c.request;
        EXPECT_EQ(window->Title(), fw::Text(c.title)) << c.request;
        EXPECT_TRUE(window->Visible()) << c.request;
        EXPECT_EQ(window->Left(), 100);
        EXPECT_EQ(window->Top(), 100);
    }
    window->HideIt();
    EXPECT_EQ(Ask("WINDOWSHOW;x"), fw::Text("Done"));
    EXPECT_TRUE(window->Visible());
    window->HideIt();
}

TEST(Keywords, WindowHideHidesAndLeavesClosingEnabled) {
    auto window = ShutdownWindow::Shared();
    window->ShowIt();
    RuntimeLife::Shared().SetClosingQuits(false);
    EXPECT_EQ(Ask("WINDOWHIDE;x"), fw::Text("Done"));
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Left(), -1000);
    EXPECT_EQ(window->Top(), -1000);
    EXPECT_TRUE(RuntimeLife::Shared().ClosingQuits());
    RuntimeLife::Shared().SetClosingQuits(false);
}

} // namespace
