/*
 * Sets up the tool application with its name and version 1.0.0, then runs it with the tool's menu
 * bar and About handler.
 */
#include "tools/common/ToolApp.h"

#include "kit/KitGlobals.h"
#include "kit/MainMenuBar.h"

ToolApp::ToolApp(const fw::Text& toolName) {
    Name = toolName;
    Version.major = 1;
    Version.minor = 0;
    Version.bug = 0;
    Version.stageCode = 0;
    Version.nonRelease = 0;
    Version.shortVersion = toolName;
}

void ToolApp::Event_Open() {
    GlobalsZu::ZuAppInit();
}

// The About handler is registered as "FileAbout" followed by the name. The style and menu bar are
// set before Run builds the window.
int ToolApp::RunTool(std::function<bool()> about, std::function<void()> makeWindow) {
    MainMenuBar::SetProgramStyle(MainMenuBar::Style::Tool(Name, FieldHelp));
    SetMenuBar(MainMenuBar::Shared());
    AddMenuHandler(fw::Text("FileAbout") + Name, std::move(about));
    return Run(std::move(makeWindow));
}
