#pragma once
// Record controls held in memory and nothing more: the rows and the selection of a record
// set that no window shows, such as the records another copy of the tool wrote, read for
// comparison. The field controls and the buttons keep nothing.
#include "tools/common/RecordControls.h"

#include <vector>

namespace toolrecords {

class RecordRows : public RecordControls {
  public:
    int64_t RowCount() const override { return static_cast<int64_t>(rows_.size()); }
    // The empty text for a row that does not exist, as a popup gives.
    fw::Text RowText(int64_t row) const override;
    void AddRow(const fw::Text& text) override { rows_.push_back(text); }
    void InsertRow(int64_t row, const fw::Text& text) override;
    void RemoveRow(int64_t row) override;
    void DeleteAllRows() override;
    int64_t ListIndex() const override { return selected_; }
    void SetListIndex(int64_t row) override;

    fw::Text NameText() const override { return name_; }
    void SetNameText(const fw::Text& text) override { name_ = text; }
    bool DefaultChecked() const override { return false; }
    void SetDefaultChecked(bool) override {}
    void EnableMoveButtons(bool, bool) override {}
    fw::Text FieldFromControl(size_t) const override { return fw::Text(); }
    void ShowField(size_t, const fw::Text&) override {}

  private:
    bool Exists(int64_t row) const { return row >= 0 && row < RowCount(); }

    std::vector<fw::Text> rows_;
    int64_t selected_ = -1;
    fw::Text name_;
};

} // namespace toolrecords
