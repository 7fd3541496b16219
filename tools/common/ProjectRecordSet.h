#pragma once
// The 200 project records of a builder tool's main window: one text array per field of
// the tool's field set (element 0 is the scratch element of the record moves, 1 to 200 the
// records), the record names held in the rows of the window's record popup, the record
// shown, the default record and the gate that keeps the record operations from acting on
// the change events they cause themselves.
#include "framework/core/Random.h"
#include "framework/core/Text.h"
#include "tools/common/RecordControls.h"
#include "tools/common/RecordField.h"

#include <cstdint>
#include <vector>

namespace toolrecords {

class ProjectRecordSet {
  public:
    static constexpr int64_t kRecordCount = 200;

    ProjectRecordSet(std::vector<RecordField> fields, RecordControls& controls);

    const std::vector<RecordField>& Fields() const { return fields_; }
    // The field's index in the field set; throws std::out_of_range for an unknown element.
    size_t FieldIndex(const char* element) const;
    // Value of a field of record n (0 to 200); throws std::out_of_range outside.
    const fw::Text& Value(size_t field, int64_t n) const;
    void SetValue(size_t field, int64_t n, const fw::Text& value);
    // The name of record n, its popup row's text.
    fw::Text RecordName(int64_t n) const { return controls_.RowText(n - 1); }
    // Gives record n (1 to 200) a new name in its row, with the gate closed meanwhile; the
    // selection and the controls stay as they are.
    void SetRecordName(int64_t n, const fw::Text& name);

    // 200 "Unused-" rows, the first one selected and shown, no default record, gate open.
    void InitOptions();
    // Shows the record of the selected row in the controls.
    void LoadRecord();
    // Stores the controls into record fLastRecord and applies the "Default" check box.
    void SaveRecord();
    // Selects and shows the default record, when one is set.
    void DefaultFirstRecord();
    // Gives the selected row the name field's text (gate open only).
    void RenameRecord();
    // Up enabled unless the first row is selected, Down unless the last one is.
    void EnableBtns();
    void UpRecordBtnClick() { MoveShownRecord(-1); }
    void DownRecordBtnClick() { MoveShownRecord(+1); }
    // Copies record `from` into record `to`; a field drawn on copy gets a new run folder.
    void CopyRecord(int64_t from, int64_t to);
    // Empties the shown record (fields kept by clear stay) and names it "Unused-" n.
    void ClearRecord();

    // Which record each row holds, as the row it had when the options file was last read or
    // written: moves carry it along and clearing keeps it, so a save can tell rows apart.
    int64_t Origin(int64_t n) const { return origins_.at(static_cast<size_t>(n)); }
    void SetOrigins(std::vector<int64_t> origins) { origins_ = std::move(origins); }
    void ResetOrigins();
    // The identity of the record in row n (1 to 200): kept through moves, renames and edits,
    // new when the row is cleared. A new set holds the identities 1 to 200 in row order.
    uint64_t Id(int64_t n) const { return ids_.at(static_cast<size_t>(n)); }
    void SetId(int64_t n, uint64_t id);
    // True when record n is as "Clear Record" leaves a record: named "Unused-" and a number,
    // every field that clearing empties empty (the fields kept by clear and the drawn run
    // folder not looked at).
    bool IsBlank(int64_t n) const;
    // Selects row n (1 to 200) with the gate closed; the controls stay as they are.
    void SelectRecord(int64_t n);

    // "." and six digits from 100000 to 999999, from the set's own seeded generator.
    fw::Text DrawRunFolder();
    static fw::Text UnusedName(int64_t n);

    bool fCtrlEnabled = false;
    int64_t fDesktopDropRecord = 0;
    int64_t fLastRecord = 0;

  private:
    void MoveShownRecord(int delta);
    void KeepRunFoldersApart(int64_t a, int64_t b);
    // An identity for a new record, drawn at random above 2^32 (so far from the numbers a set
    // starts with) and held by no row.
    uint64_t NewId();
    static fw::Text ClearedValue(const RecordField& field);
    std::vector<fw::Text>& Column(size_t field);

    std::vector<RecordField> fields_;
    RecordControls& controls_;
    std::vector<std::vector<fw::Text>> values_;
    std::vector<int64_t> origins_; // [n] for record n, 1 to 200
    std::vector<uint64_t> ids_;    // [n] for record n, 1 to 200
    fw::Random random_;
};

} // namespace toolrecords
