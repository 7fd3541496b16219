/*
 * Declares the sample window: its shared instance, its layout and control setup, the timer's
 * action, and lookups by name of its controls and menu entries.
 */
#pragma once
#include "framework/core/Menu.h"
#include "framework/core/Timer.h"
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include <cstdint>
#include <memory>

// The sample's window: "Hello World!" above a label that counts the seconds.
class Window1 : public fw::Window {
  public:
    // The one window, made on first use.
    static std::shared_ptr<Window1> Shared();

    void Layout() override;
    void CreateControls() override;
    void Event_Close() override;

    // Each lookup uses the name that _CreateControls0 gives the control.
    fw::Label* StaticText1() const { return Find<fw::Label>("StaticText1"); }
    fw::Label* CountLabel() const { return Find<fw::Label>("CountLabel"); }
    fw::Timer* CountTimer() const { return Find<fw::Timer>("CountTimer"); }
    void CountTimer_Action(fw::Timer& timer);

    // Menu entries are found by their names in the menu bar; FileQuit is null when that entry is
    // not a QuitMenuItem.
    fw::MenuItem* FileMenu() const { return Entry("FileMenu"); }
    fw::QuitMenuItem* FileQuit() const { return dynamic_cast<fw::QuitMenuItem*>(Entry("FileQuit")); }
    fw::MenuItem* EditMenu() const { return Entry("EditMenu"); }
    fw::MenuItem* EditUndo() const { return Entry("EditUndo"); }
    fw::MenuItem* EditCut() const { return Entry("EditCut"); }
    fw::MenuItem* EditCopy() const { return Entry("EditCopy"); }
    fw::MenuItem* EditPaste() const { return Entry("EditPaste"); }
    fw::MenuItem* EditClear() const { return Entry("EditClear"); }
    fw::MenuItem* EditSelectAll() const { return Entry("EditSelectAll"); }
    fw::MenuItem* UntitledMenu0() const { return Entry("UntitledMenu0"); }
    fw::MenuItem* UntitledMenu1() const { return Entry("UntitledMenu1"); }

    // The seconds counted so far; only CountTimer_Action raises it.
    int64_t fCount = 0;

  private:
    void _CreateControls0();
    // Returns the raw pointer taken from MenuEntry's shared pointer, and keeps no reference of its
    // own.
    fw::MenuItem* Entry(const char* name) const { return MenuEntry(name).get(); }
};
