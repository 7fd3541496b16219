/*
 * Builds the sample's menu bar on the standard one and hands out a single shared instance of it.
 */
#include "samples/hello/MenuBar1.h"
#include "framework/core/SharedInstance.h"

using fw::MenuItem;

MenuBar1::MenuBar1()
    : StandardMenuBar({.quitCaption = "&Quit",
                       .editCaption = "&Edit",
                       .separatorName = "UntitledMenu1",
                       .clearCaption = "&Delete"}) {
    // These two entries are appended after the standard ones in the Edit menu.
    AppendToChild("EditMenu", MenuItem::Make("UntitledMenu0", "-"));
    AppendToChild("EditMenu",
                  MenuItem::Make("EditSelectAll", "Select &All", "Ctrl+A", MenuItem::Standard::SelectAll));
}

std::shared_ptr<MenuBar1> MenuBar1::Shared() {
    return fw::SharedInstance<MenuBar1>::Get();
}
