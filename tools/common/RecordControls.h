#pragma once
// What the project record set needs of its window: the record popup's rows and
// selection, the name field, the "Default" check box, the two move buttons and the field
// controls. Rows are counted from 0; changes made through this interface raise the
// controls' change events before the call returns, as the controls themselves do.
#include "framework/core/Text.h"

#include <cstdint>

namespace toolrecords {

class RecordControls {
  public:
    virtual ~RecordControls() = default;

    virtual int64_t RowCount() const = 0;
    virtual fw::Text RowText(int64_t row) const = 0;
    virtual void AddRow(const fw::Text& text) = 0;
    virtual void InsertRow(int64_t row, const fw::Text& text) = 0;
    virtual void RemoveRow(int64_t row) = 0;
    virtual void DeleteAllRows() = 0;
    virtual int64_t ListIndex() const = 0; // -1 for none
    virtual void SetListIndex(int64_t row) = 0;

    virtual fw::Text NameText() const = 0;
    virtual void SetNameText(const fw::Text& text) = 0;
    virtual bool DefaultChecked() const = 0;
    virtual void SetDefaultChecked(bool checked) = 0;
    virtual void EnableMoveButtons(bool up, bool down) = 0;

    // The value of a shown field (index into the tool's field set) from its control, and
    // the value given to its control.
    virtual fw::Text FieldFromControl(size_t field) const = 0;
    virtual void ShowField(size_t field, const fw::Text& value) = 0;
    // Values shared by all records, stored and shown with every record (none by default).
    virtual void StoreSharedValues() {}
    virtual void ShowSharedValues() {}
};

} // namespace toolrecords
