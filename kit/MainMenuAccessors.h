#pragma once
// The menu item accessors of a window that shows the programs' MainMenuBar: each returns
// the item of its own name from the window's menu bar. W is the window class (a fw::Window).
#include "framework/core/Menu.h"

template <class W> class MainMenuAccessors {
  public:
    fw::MenuItem* EditMenu() const { return Entry("EditMenu"); }
    fw::MenuItem* EditSelectAll() const { return Entry("EditSelectAll"); }
    fw::MenuItem* EditSeparator2() const { return Entry("EditSeparator2"); }
    fw::MenuItem* EditClear() const { return Entry("EditClear"); }
    fw::MenuItem* EditPaste() const { return Entry("EditPaste"); }
    fw::MenuItem* EditCopy() const { return Entry("EditCopy"); }
    fw::MenuItem* EditCut() const { return Entry("EditCut"); }
    fw::MenuItem* EditSeparator1() const { return Entry("EditSeparator1"); }
    fw::MenuItem* EditUndo() const { return Entry("EditUndo"); }
    fw::MenuItem* FileMenu() const { return Entry("FileMenu"); }
    fw::QuitMenuItem* FileQuit() const { return dynamic_cast<fw::QuitMenuItem*>(Entry("FileQuit")); }

  protected:
    fw::MenuItem* Entry(const char* name) const { return static_cast<const W*>(this)->MenuEntry(name).get(); }
};
