#include "runtime/MenuBar1.h"
#include "framework/core/SharedInstance.h"

MenuBar1::MenuBar1()
    : StandardMenuBar({.quitCaption = "Quit",
                       .editCaption = "Edit ",
                       .separatorName = "UntitledMenu0",
                       .clearCaption = "Clear"}) {
    Append(fw::MenuItem::Make("UntitledMenu2", "", ""));
}

std::shared_ptr<MenuBar1> MenuBar1::Shared() {
    return fw::SharedInstance<MenuBar1>::Get();
}
