#pragma once
// A menu bar with the File and Edit menus that programs share. Programs differ only in a few
// captions and names, which they pass in, and in what they append after.
#include "framework/core/Menu.h"

namespace fw {

class StandardMenuBar : public MenuBar {
  public:
    // What differs between programs' File and Edit menus.
    struct Style {
        Text quitCaption;   // of the framework's quit item "FileQuit" (Ctrl+Q) in "FileMenu"
        Text editCaption;   // of the menu "EditMenu"
        Text separatorName; // of the separator after Undo
        Text clearCaption;  // of the item "EditClear"
    };

    // "FileMenu" with its quit item, then "EditMenu": Undo, a separator, Cut, Copy, Paste and
    // Clear with their roles.
    explicit StandardMenuBar(const Style& style);
};

} // namespace fw
