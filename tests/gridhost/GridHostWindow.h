#pragma once
// A host window for the grid control, as a program places one: the grid, its two scroll
// bars and its three in-place editors, with the editors' keys, the bars' changes and the
// combo box's change passed on to the grid, and every grid event noted in a log. Used by
// the grid's in-process tests and by the demonstration program of the end-to-end tests.
#include "framework/core/Window.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/ScrollBar.h"
#include "framework/core/controls/TextField.h"
#include "grid/control/ZuGrid.h"

#include <string>
#include <vector>

class GridHostWindow : public fw::Window {
  public:
    static constexpr int kGridLeft = 10, kGridTop = 10, kGridWidth = 600, kGridHeight = 300;

    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

    ZuGrid& Grid() const { return Get<ZuGrid>("Grid"); }
    fw::ScrollBar& ColumnBar() const { return Get<fw::ScrollBar>("ColumnBar"); }
    fw::ScrollBar& RowBar() const { return Get<fw::ScrollBar>("RowBar"); }
    fw::TextField& EditField() const { return Get<fw::TextField>("EditField"); }
    fw::PopupMenu& Popup() const { return Get<fw::PopupMenu>("Popup"); }
    fw::ComboBox& Combo() const { return Get<fw::ComboBox>("Combo"); }

    // Sizes the grid and fills one column of every cell type (the demonstration's layout).
    void FillDemo();

    // The events seen so far, as "CellChanged 2,3" and the like.
    std::vector<std::string> events;
    // External-data cells read and write here.
    std::vector<std::string> external;
    // Called after every grid event (the demonstration program saves its state there).
    std::function<void()> onEvent;

  private:
    void Note(const std::string& event);
    void BindGridEvents();
};
