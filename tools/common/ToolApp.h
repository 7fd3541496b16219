#pragma once
// What the builder tools' application objects share: version 1.0.0 with the tool's name as
// its short version text (which names the options file), the kit's start-up as the open
// event, and the start of the program with the tools' menu bar and its About handler.
#include "framework/core/Application.h"
#include "kit/ZuHelp.h"

#include <functional>
#include <memory>

class ToolApp : public fw::Application {
  public:
    explicit ToolApp(const fw::Text& toolName);
    // The kit's start-up call and nothing else.
    void Event_Open() override;

    // Installs the menu bar with the item "FileAbout<tool>" bound to about, then runs the
    // program with the window that makeWindow makes; the exit code.
    int RunTool(std::function<bool()> about, std::function<void()> makeWindow);

    // True for a tool whose fields have help texts: its menu bar gets the Help menu.
    bool FieldHelp = false;

    // A help object the tools declare but never create.
    std::shared_ptr<ZuHelp> fHelp;
};
