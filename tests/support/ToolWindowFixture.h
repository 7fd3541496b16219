#pragma once
// The base of a builder tool's main-window tests: the tool's application object (one per
// process), the options file kept under a test folder, and the window made as the program
// makes it (Layout, CreateControls, Event_Open).
#include "kit/RecordingModalPresenter.h"
#include "tests/support/TempFolder.h"
#include "tools/common/OptionsPath.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

template <class ToolApp, class ToolWindow> class ToolWindowFixture {
  protected:
    // Makes the application object and keeps the options file under configFolder.
    static void StartTool(const std::string& configFolder) {
        static ToolApp app;
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
    }
    void Open() {
        window = std::make_shared<ToolWindow>();
        window->Layout();
        window->CreateControls();
        window->Event_Open();
    }
    static std::string OptionsPath() { return ViewConst::GetOptionName().ToUTF8(); }

    // Two copies of the window on a fresh options file: the first is filled and saved, the
    // second changes a field (theirs) and saves, the first changes the same field (mine) and
    // presses "Build", and the conflict box is answered. The box comes first, with its three
    // choices; "Cancel" builds nothing (no second box) and writes nothing; otherwise the build's
    // own box `built` follows. "Build" is enabled again. The first copy, for the tool's checks.
    std::shared_ptr<ToolWindow> BuildAfterConflict(RecordingModalPresenter& presenter, const char* answer,
                                                   const char* built,
                                                   const std::function<void(ToolWindow&)>& fill,
                                                   const std::function<void(ToolWindow&)>& theirs,
                                                   const std::function<void(ToolWindow&)>& mine) {
        TempFolder config;
        StartTool(config / "config");
        Open();
        fill(*window);
        window->SaveDatabaseBtn()->Push();
        const auto first = window;
        Open();
        theirs(*window);
        window->SaveDatabaseBtn()->Push();
        const std::string saved = TempFolder::Read(OptionsPath());
        mine(*first);
        presenter.shown.clear();
        presenter.answers = {answer};
        first->BuildBtn()->Push();
        EXPECT_EQ(presenter.shown.size(), built ? 2u : 1u);
        if (!presenter.shown.empty()) {
            EXPECT_EQ(presenter.shown[0].buttons,
                      (std::vector<fw::Text>{"Take Theirs", "Keep Mine", "Cancel"}));
        }
        if (built && presenter.shown.size() > 1) {
            EXPECT_EQ(presenter.shown[1].message, fw::Text(built));
        }
        if (!built) {
            EXPECT_EQ(TempFolder::Read(OptionsPath()), saved) << "nothing is written";
        }
        EXPECT_TRUE(first->BuildBtn()->Enabled());
        return first;
    }

    std::shared_ptr<ToolWindow> window;
};
