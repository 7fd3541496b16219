#pragma once
#include "framework/core/Menu.h"
#include <memory>

// The sample's menu bar: File (Quit) and the standard Edit menu.
class MenuBar1 : public fw::MenuBar {
  public:
    MenuBar1();
    // The one shared instance, made on first use.
    static std::shared_ptr<MenuBar1> Shared();

  private:
    void Untitled0();
    void Untitled1();
};
