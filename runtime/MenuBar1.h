#pragma once
#include "framework/core/StandardMenuBar.h"
#include <memory>

// The runtime's menu bar: File (Quit), Edit (Undo, Cut, Copy, Paste, Clear) and an empty
// third menu. The runtime registers no handler for it.
class MenuBar1 : public fw::StandardMenuBar {
  public:
    MenuBar1();
    // The one shared instance, made on first use.
    static std::shared_ptr<MenuBar1> Shared();
};
