// The tools' About handler: a fresh box each time, its title, its name label and the
// globals its feedback button sends.
#include "tools/common/ToolAbout.h"
#include "kit/RecordingModalPresenter.h"
#include "tools/common/ToolGlobals.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolAbout, ShowsAFreshBoxWithTheToolsNameAndVersion) {
    struct Case {
        const char* tool;
        const char* version;
    } cases[] = {{"Sarnfold", "2.0"}, {"Galdeck", "1.0"}, {"Galdeck", "1.0"}};
    RecordingModalPresenter presenter;
    for (const Case& c : cases) {
        EXPECT_TRUE(toolhandlers::ShowAbout(c.tool, c.version));
        EXPECT_EQ(presenter.shown.back().title, fw::Text("About ") + c.tool);
        EXPECT_EQ(ViewConst::gAppName, fw::Text(c.tool));
        EXPECT_EQ(ViewConst::gAppVersion, fw::Text(c.version));
    }
    EXPECT_EQ(presenter.shown.size(), 3u);
}

} // namespace
