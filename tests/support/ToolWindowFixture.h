#pragma once
// The base of a builder tool's main-window tests: the tool's application object (one per
// process), the options file kept under a test folder, and the window made as the program
// makes it (Layout, CreateControls, Event_Open).
#include "tools/common/OptionsPath.h"

#include <cstdlib>
#include <memory>
#include <string>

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

    std::shared_ptr<ToolWindow> window;
};
