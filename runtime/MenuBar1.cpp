#include "runtime/MenuBar1.h"

using fw::MenuItem;
using Role = fw::MenuItem::Standard;

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
}

std::shared_ptr<MenuBar1> MenuBar1::Shared() {
    static std::shared_ptr<MenuBar1> bar = std::make_shared<MenuBar1>();
    return bar;
}

void MenuBar1::Untitled0() {
    Append(MenuItem::Make("FileMenu", "&File", ""));
    AppendToChild("FileMenu", std::make_shared<fw::QuitMenuItem>("FileQuit", "Quit", "Ctrl+Q"));
}

void MenuBar1::Untitled1() {
    Append(MenuItem::Make("EditMenu", "Edit ", ""));
    AppendToChild("EditMenu", MenuItem::Make("EditUndo", "&Undo", "Ctrl+Z", Role::Undo));
    AppendToChild("EditMenu", MenuItem::Make("UntitledMenu0", "-", ""));
    AppendToChild("EditMenu", MenuItem::Make("EditCut", "Cu&t", "Ctrl+X", Role::Cut));
    AppendToChild("EditMenu", MenuItem::Make("EditCopy", "&Copy", "Ctrl+C", Role::Copy));
    AppendToChild("EditMenu", MenuItem::Make("EditPaste", "&Paste", "Ctrl+V", Role::Paste));
    AppendToChild("EditMenu", MenuItem::Make("EditClear", "Clear", "", Role::Clear));
}

void MenuBar1::Untitled2() {
    Append(MenuItem::Make("UntitledMenu2", "", ""));
}
