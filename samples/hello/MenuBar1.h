#pragma once
#include "framework/core/StandardMenuBar.h"
#include <memory>

// The sample's menu bar: File (Quit) and the standard Edit menu with Select All.
class MenuBar1 : public fw::StandardMenuBar {
  public:
    MenuBar1();
    static std::shared_ptr<MenuBar1> Shared(); // made on first use
};
