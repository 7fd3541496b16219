/*
 * Builds the shared File and Edit menus by appending each menu and then the items under it by
 * name. The captions, the Edit menu's caption and the separator name that differ between programs
 * come from the Style.
 */
#include "framework/core/StandardMenuBar.h"

namespace fw {

StandardMenuBar::StandardMenuBar(const Style& style) {
    using Role = MenuItem::Standard;
    Append(MenuItem::Make("FileMenu", "&File"));
    // The child calls name their menu by the name it was made with, so each menu is appended
    // before its items. The quit item is its own QuitMenuItem type, not a plain MenuItem.
    AppendToChild("FileMenu", std::make_shared<QuitMenuItem>("FileQuit", style.quitCaption, "Ctrl+Q"));
    Append(MenuItem::Make("EditMenu", style.editCaption));
    AppendToChild("EditMenu", MenuItem::Make("EditUndo", "&Undo", "Ctrl+Z", Role::Undo));
    AppendToChild("EditMenu", MenuItem::Make(style.separatorName, "-"));
    AppendToChild("EditMenu", MenuItem::Make("EditCut", "Cu&t", "Ctrl+X", Role::Cut));
    AppendToChild("EditMenu", MenuItem::Make("EditCopy", "&Copy", "Ctrl+C", Role::Copy));
    AppendToChild("EditMenu", MenuItem::Make("EditPaste", "&Paste", "Ctrl+V", Role::Paste));
    AppendToChild("EditMenu", MenuItem::Make("EditClear", style.clearCaption, "", Role::Clear));
}

} // namespace fw
