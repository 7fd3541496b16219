// The console's application object.
#include "console/App.h"
#include "kit/KitGlobals.h"
#include <array>
#include <gtest/gtest.h>

TEST(ConsoleApp, IsFerrowind100AndItsOpeningStepStartsTheKit) {
    App app;
    EXPECT_EQ(app.Name, fw::Text("Ferrowind"));
    // Compares the three version parts as one array, so a mismatch prints all three.
    EXPECT_EQ((std::array{app.Version.major, app.Version.minor, app.Version.bug}), (std::array{1, 0, 0}));
    EXPECT_EQ(app.fHelp, nullptr);
    // Event_Open is the opening step; the kit globals below are checked only after it has run.
    app.Event_Open();
    EXPECT_TRUE(GlobalsZu::gZuAppInit);
    EXPECT_EQ(ViewConst::gLineBreak, fw::Text("\n"));
    EXPECT_NE(ViewConst::gRandom, nullptr);
    EXPECT_FALSE(app.HasMenuHandler("FileQuit")) << "the console registers no menu handler";
}
