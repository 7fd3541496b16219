#pragma once
#include "framework/core/Menu.h"
#include <memory>

// The runtime's menu bar: File (Quit), Edit (Undo, Cut, Copy, Paste, Clear) and an empty
// third menu. The runtime registers no handler for it.
class MenuBar1 : public fw::MenuBar {
  public:
    MenuBar1();
    // The one shared instance, made on first use.
    static std::shared_ptr<MenuBar1> Shared();

  private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
};
