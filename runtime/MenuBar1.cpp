#include "MenuBar1.h"

using fw::MenuItem;
using Role = fw::MenuItem::Standard;

namespace {
std::shared_ptr<MenuItem> Item(const char* name, const char* caption, const char* shortcut,
                               Role role = Role::None) {
    auto item = std::make_shared<MenuItem>(name, caption, shortcut);
    item->Role = role;
    return item;
}
} // namespace

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
}

std::shared_ptr<MenuBar1> MenuBar1::Shared() {
    static std::shared_ptr<MenuBar1> bar = std::make_shared<MenuBar1>();
    return bar;
}

void MenuBar1::AppendTo(const fw::Text& menuName, std::shared_ptr<MenuItem> item) {
    if (auto menu = Child(menuName)) menu->Append(std::move(item));
}

void MenuBar1::Untitled0() {
    Append(Item("FileMenu", "&File", ""));
    AppendTo("FileMenu", std::make_shared<fw::QuitMenuItem>("FileQuit", "Quit", "Ctrl+Q"));
}

void MenuBar1::Untitled1() {
    Append(Item("EditMenu", "Edit ", ""));
    AppendTo("EditMenu", Item("EditUndo", "&Undo", "Ctrl+Z", Role::Undo));
    AppendTo("EditMenu", Item("UntitledMenu0", "-", ""));
    AppendTo("EditMenu", Item("EditCut", "Cu&t", "Ctrl+X", Role::Cut));
    AppendTo("EditMenu", Item("EditCopy", "&Copy", "Ctrl+C", Role::Copy));
    AppendTo("EditMenu", Item("EditPaste", "&Paste", "Ctrl+V", Role::Paste));
    AppendTo("EditMenu", Item("EditClear", "Clear", "", Role::Clear));
}

void MenuBar1::Untitled2() {
    Append(Item("UntitledMenu2", "", ""));
}
