#pragma once
// A drop-down list that cannot be typed into. Rows are counted from 0; ListIndex is the
// selected row, -1 for none. Change fires before the changing call returns, for changes
// made by code as well as by the user, once for each real change of the selected row.
#include "framework/core/Control.h"
#include "framework/core/Guard.h"
#include <functional>
#include <vector>

namespace fw {

class PopupMenu : public RectControl {
  public:
    static constexpr const char* kKind = "PopupMenu";
    struct Design {
        RectControl::Design rect;
        std::vector<Text> rows;
        int listIndex = -1;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool NamedByLabel() const override { return true; }

    void AddRow(const Text& text);
    // Inserts before row index (index = ListCount appends).
    void InsertRow(int index, const Text& text);
    void RemoveRow(int index);
    void DeleteAllRows();
    int ListCount() const { return static_cast<int>(rows_.size()); }
    const Text& List(int index) const;
    void SetList(int index, const Text& text); // replaces a row's text
    const std::vector<Text>& Rows() const { return rows_; }

    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index); // -1 selects nothing
    // The selected row's text; empty with no row selected.
    virtual Text GetText() const;

    std::function<void(PopupMenu&)> Change;

    // The last change of the rows, so the display can follow it without refilling.
    struct RowChange {
        enum class Kind { All, Inserted, Removed, Replaced } kind = Kind::All;
        int index = 0;
    };
    const RowChange& LastRowChange() const { return rowChange_; }

    // Called by the display when the user chose a row.
    void NativeChosen(int index);

  protected:
    virtual void SelectionChanged();
    void CheckRow(int index) const;
    void RowsChanged(RowChange::Kind kind, int index);
    std::vector<Text> rows_;
    int listIndex_ = -1;
    RowChange rowChange_;
};

} // namespace fw
