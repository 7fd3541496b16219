/*
 * Builds the programs' menu bar from a Style: the constructor appends File, then Edit, then the
 * Record and Help menus that its style asks for, and fills each menu with named items through
 * AppendToChild. One style per program is kept in a function-local static that starts as the
 * console's. SetProgramStyle replaces that style, and the factory that Shared passes to
 * fw::SharedInstance reads it when it makes the single bar. Once the bar exists a new style could
 * no longer reach it, so SetProgramStyle throws instead of changing it.
 */
#include "kit/MainMenuBar.h"
#include "framework/core/SharedInstance.h"

#include <stdexcept>

using fw::MenuItem;
using Role = fw::MenuItem::Standard;

namespace {

// Being function-local, the static is initialised to the console style on first use, whatever the
// initialisation order of other files.
MainMenuBar::Style& ProgramStyle() {
    static MainMenuBar::Style style = MainMenuBar::Style::Console();
    return style;
}

} // namespace

MainMenuBar::Style MainMenuBar::Style::Console() {
    // Aggregate order is editCaption, aboutName, aboutCaption; both menu flags keep their false
    // defaults, so the console bar has no About item and only the File and Edit menus.
    return Style{"Edit ", "", ""};
}

// Example: Tool("Maker") gives the item name "FileAboutMaker" and caption "About Maker...", turns
// the Record menu on, and adds the Help menu only when fieldHelp is true.
MainMenuBar::Style MainMenuBar::Style::Tool(const fw::Text& toolName, bool fieldHelp) {
    return Style{"&Edit", fw::Text("FileAbout") + toolName, fw::Text("About ") + toolName + "...", true,
                 fieldHelp};
}

// style_ is set in the initialiser list before these calls, because each builder reads it; the
// menus are appended to the bar in the order of the calls.
MainMenuBar::MainMenuBar(Style style) : style_(std::move(style)) {
    Untitled0();
    Untitled1();
    if (style_.recordMenu) AddRecordMenu();
    if (style_.helpMenu) AddHelpMenu();
}

std::shared_ptr<MainMenuBar> MainMenuBar::Shared() {
    return fw::SharedInstance<MainMenuBar>::Get([] { return std::make_shared<MainMenuBar>(ProgramStyle()); });
}

void MainMenuBar::SetProgramStyle(Style style) {
    if (fw::SharedInstance<MainMenuBar>::IfMade())
        throw std::logic_error("the menu bar's style is chosen before the menu bar is made");
    ProgramStyle() = std::move(style);
}

void MainMenuBar::Untitled0() {
    // An About item, when the style names one, is appended before Quit, so it sits above Quit in
    // the File menu.
    Append(MenuItem::Make("FileMenu", "&File", ""));
    if (!style_.aboutName.IsEmpty())
        AppendToChild("FileMenu", MenuItem::Make(style_.aboutName, style_.aboutCaption, ""));
    // Quit is made as a fw::QuitMenuItem rather than through MenuItem::Make, because
    // MainMenuAccessors::FileQuit reaches it through a dynamic_cast to that type.
    auto quit = std::make_shared<fw::QuitMenuItem>("FileQuit", "&Quit", "Ctrl+Q");
    AppendToChild("FileMenu", quit);
}

void MainMenuBar::Untitled1() {
    Append(MenuItem::Make("EditMenu", style_.editCaption, ""));
    // Item names must match the strings MainMenuAccessors looks up; items given a Role carry that
    // standard role, and the "-" captions are separators.
    AppendToChild("EditMenu", MenuItem::Make("EditUndo", "&Undo", "Ctrl+Z", Role::Undo));
    AppendToChild("EditMenu", MenuItem::Make("EditSeparator1", "-", ""));
    AppendToChild("EditMenu", MenuItem::Make("EditCut", "Cu&t", "Ctrl+X", Role::Cut));
    AppendToChild("EditMenu", MenuItem::Make("EditCopy", "&Copy", "Ctrl+C", Role::Copy));
    AppendToChild("EditMenu", MenuItem::Make("EditPaste", "&Paste", "Ctrl+V", Role::Paste));
    AppendToChild("EditMenu", MenuItem::Make("EditClear", "&Delete", "", Role::Clear));
    AppendToChild("EditMenu", MenuItem::Make("EditSeparator2", "-", ""));
    AppendToChild("EditMenu", MenuItem::Make("EditSelectAll", "Select &All", "Ctrl+A", Role::SelectAll));
}

void MainMenuBar::AddRecordMenu() {
    Append(MenuItem::Make("RecordMenu", "&Record", ""));
    AppendToChild("RecordMenu", MenuItem::Make("RecordMoveUp", "Move Record &Up", "Ctrl+Up"));
    AppendToChild("RecordMenu", MenuItem::Make("RecordMoveDown", "Move Record &Down", "Ctrl+Down"));
    AppendToChild("RecordMenu", MenuItem::Make("RecordSeparator1", "-", ""));
    AppendToChild("RecordMenu", MenuItem::Make("RecordOpenOutput", "&Open Output Folder", "Ctrl+O"));
}

void MainMenuBar::AddHelpMenu() {
    Append(MenuItem::Make("HelpMenu", "&Help", ""));
    AppendToChild("HelpMenu", MenuItem::Make("HelpField", "&Help on This Field", "F1"));
}
