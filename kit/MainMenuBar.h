#pragma once
// The File and Edit menu bar of the request console and of the two builder tools.
// The programs differ in the Edit menu's caption and in the About item that a builder tool
// puts before Quit in its File menu. A builder tool adds a Record menu with the actions its
// window leaves out of the Tab order, and Galdeck a Help menu for its fields' help texts.
#include "framework/core/Menu.h"
#include "framework/core/Text.h"
#include <memory>

class MainMenuBar : public fw::MenuBar {
  public:
    // What one program's menu bar looks like.
    struct Style {
        fw::Text editCaption;
        fw::Text aboutName; // empty: no About item
        fw::Text aboutCaption;
        bool recordMenu = false; // "RecordMenu": move the record up and down, open the output folder
        bool helpMenu = false;   // "HelpMenu": the help of the focused field (F1)

        // The console: Edit caption "Edit " (with its trailing blank), no About item.
        static Style Console();
        // A builder tool: "&Edit", the item "FileAbout<tool>" / "About <tool>..." and the
        // Record menu; with fieldHelp, the Help menu too.
        static Style Tool(const fw::Text& toolName, bool fieldHelp = false);
    };

    explicit MainMenuBar(Style style = Style::Console());

    // The program's one instance, made on the first call with the style chosen by
    // SetProgramStyle (the console's when none was chosen); every call returns it.
    static std::shared_ptr<MainMenuBar> Shared();
    // Chooses the style of the shared instance; call before the first Shared().
    // Throws std::logic_error once the instance exists.
    static void SetProgramStyle(Style style);

    const Style& GetStyle() const { return style_; }

  private:
    void Untitled0(); // the File menu
    void Untitled1(); // the Edit menu
    void AddRecordMenu();
    void AddHelpMenu();
    Style style_;
};
