#pragma once
// Record controls held in memory for the record-set tests, wired as a tool's window wires
// its real controls: a selection change runs SaveRecord, LoadRecord and EnableBtns while
// the gate is open, and a change of the name field runs RenameRecord. Like the real
// controls, each change event arrives before the changing call returns, once per change.
#include "tools/common/ProjectRecordSet.h"

#include <map>
#include <stdexcept>
#include <vector>

class RecordControlsInMemory : public toolrecords::RecordControls {
  public:
    toolrecords::ProjectRecordSet* records = nullptr;
    std::vector<fw::Text> rows;
    int64_t selected = -1;
    fw::Text name;
    bool defaultChecked = false;
    bool upEnabled = true, downEnabled = true;
    std::map<size_t, fw::Text> fields;
    int selectionChanges = 0;

    int64_t RowCount() const override { return static_cast<int64_t>(rows.size()); }
    fw::Text RowText(int64_t row) const override { return rows.at(static_cast<size_t>(row)); }
    void AddRow(const fw::Text& text) override { rows.push_back(text); }
    void InsertRow(int64_t row, const fw::Text& text) override {
        if (row < 0 || row > RowCount()) throw std::out_of_range("row");
        rows.insert(rows.begin() + row, text);
        if (selected >= row) Select(selected + 1);
    }
    void RemoveRow(int64_t row) override {
        rows.at(static_cast<size_t>(row));
        rows.erase(rows.begin() + row);
        if (selected == row)
            Select(-1);
        else if (selected > row)
            Select(selected - 1);
    }
    void DeleteAllRows() override {
        rows.clear();
        Select(-1);
    }
    int64_t ListIndex() const override { return selected; }
    void SetListIndex(int64_t row) override {
        if (row < -1 || row >= RowCount()) throw std::out_of_range("row");
        Select(row);
    }
    fw::Text NameText() const override { return name; }
    void SetNameText(const fw::Text& text) override {
        if (text == name) return;
        name = text;
        if (records) records->RenameRecord();
    }
    bool DefaultChecked() const override { return defaultChecked; }
    void SetDefaultChecked(bool checked) override { defaultChecked = checked; }
    void EnableMoveButtons(bool up, bool down) override {
        upEnabled = up;
        downEnabled = down;
    }
    fw::Text FieldFromControl(size_t field) const override {
        auto it = fields.find(field);
        return it == fields.end() ? fw::Text() : it->second;
    }
    void ShowField(size_t field, const fw::Text& value) override { fields[field] = value; }

    // The user picks a row.
    void Choose(int64_t row) { SetListIndex(row); }

  private:
    void Select(int64_t row) {
        if (row == selected) return;
        selected = row;
        ++selectionChanges;
        if (records && records->fCtrlEnabled) {
            records->SaveRecord();
            records->LoadRecord();
            records->EnableBtns();
        }
    }
};
