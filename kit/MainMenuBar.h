#pragma once
// The File and Edit menu bar of the request console and of the two builder tools.
// The programs differ only in the Edit menu's caption and in the About item that a
// builder tool puts before Quit in its File menu.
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

        // The console: Edit caption "Edit " (with its trailing blank), no About item.
        static Style Console();
        // A builder tool: "&Edit" and the item "FileAbout<tool>" / "About <tool>...".
        static Style Tool(const fw::Text& toolName);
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
    Style style_;
};
