/*
 * Builds one program-wide menu bar: File (an optional About item, then Quit) and Edit (items with
 * the standard editing roles). A Style sets the Edit caption and the About item. Shared builds the
 * bar on its first call from the program style, so SetProgramStyle must run before that call or it
 * throws. Each menu is appended before items are added to it by name.
 */
#include "MainMenuBar.h"

#include <stdexcept>

using fw::MenuItem;
using Role = fw::MenuItem::Standard;

namespace {

// Empty until Shared first runs; SetProgramStyle checks it to refuse a late style.
std::shared_ptr<MainMenuBar>& Instance() {
    static std::shared_ptr<MainMenuBar> instance;
    return instance;
}

MainMenuBar::Style& ProgramStyle() {
    // Console until SetProgramStyle replaces it.
    static MainMenuBar::Style style = MainMenuBar::Style::Console();
    return style;
}

// Every item, menus and separators included, is visible and enabled automatically.
std::shared_ptr<MenuItem> Item(const fw::Text& name, const fw::Text& caption, const fw::Text& shortcut,
                               Role role = Role::None) {
    auto item = std::make_shared<MenuItem>(name, caption, shortcut);
    item->Visible = true;
    item->AutoEnable = true;
    item->Role = role;
    return item;
}

} // namespace

MainMenuBar::Style MainMenuBar::Style::Console() {
    // An empty about name makes Untitled0 skip the About item.
    return Style{"Edit ", "", ""};
}

MainMenuBar::Style MainMenuBar::Style::Tool(const fw::Text& toolName) {
    // For toolName "Grid": item "FileAboutGrid", captioned "About Grid...".
    return Style{"&Edit", fw::Text("FileAbout") + toolName, fw::Text("About ") + toolName + "..."};
}

MainMenuBar::MainMenuBar(Style style) : style_(std::move(style)) {
    Untitled0();
    Untitled1();
}

std::shared_ptr<MainMenuBar> MainMenuBar::Shared() {
    auto& instance = Instance();
    if (!instance) instance = std::make_shared<MainMenuBar>(ProgramStyle());
    return instance;
}

void MainMenuBar::SetProgramStyle(Style style) {
    if (Instance()) throw std::logic_error("the menu bar's style is chosen before the menu bar is made");
    ProgramStyle() = std::move(style);
}

void MainMenuBar::AppendTo(const fw::Text& menuName, std::shared_ptr<MenuItem> item) {
    // When Child yields no menu for the name, the item is added nowhere.
    if (auto menu = Child(menuName)) menu->Append(std::move(item));
}

void MainMenuBar::Untitled0() {
    Append(Item("FileMenu", "&File", ""));
    if (!style_.aboutName.IsEmpty()) AppendTo("FileMenu", Item(style_.aboutName, style_.aboutCaption, ""));
    // A QuitMenuItem rather than Item's plain MenuItem, so its flags are set here by hand.
    auto quit = std::make_shared<fw::QuitMenuItem>("FileQuit", "&Quit", "Ctrl+Q");
    quit->Visible = true;
    quit->AutoEnable = true;
    AppendTo("FileMenu", quit);
}

void MainMenuBar::Untitled1() {
    Append(Item("EditMenu", style_.editCaption, ""));
    AppendTo("EditMenu", Item("EditUndo", "&Undo", "Ctrl+Z", Role::Undo));
    AppendTo("EditMenu", Item("EditSeparator1", "-", ""));
    AppendTo("EditMenu", Item("EditCut", "Cu&t", "Ctrl+X", Role::Cut));
    AppendTo("EditMenu", Item("EditCopy", "&Copy", "Ctrl+C", Role::Copy));
    AppendTo("EditMenu", Item("EditPaste", "&Paste", "Ctrl+V", Role::Paste));
    AppendTo("EditMenu", Item("EditClear", "&Delete", "", Role::Clear));
    AppendTo("EditMenu", Item("EditSeparator2", "-", ""));
    AppendTo("EditMenu", Item("EditSelectAll", "Select &All", "Ctrl+A", Role::SelectAll));
}
