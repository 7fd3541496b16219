/*
 * Keeps one column of text values per record field, for rows 1 to kRecordCount, with row 0 as a
 * scratch row used when two records are swapped. Each row also carries an identity and an origin.
 * Values pass between the set and the window's controls: LoadRecord shows the row selected in the
 * list, and SaveRecord writes the controls back into fLastRecord, the row last shown. The
 * fCtrlEnabled gate is turned off while the code itself changes the list or the fields, so
 * RenameRecord and MoveShownRecord, which check it, do nothing meanwhile. InitOptions fills the
 * list, and MoveShownRecord needs all kRecordCount rows there.
 */
#include "tools/common/ProjectRecordSet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace toolrecords {

// Each column gets kRecordCount + 1 cleared values, so index 0 is the scratch row; identities and
// origins both start as the row numbers.
ProjectRecordSet::ProjectRecordSet(std::vector<RecordField> fields, RecordControls& controls)
    : fields_(std::move(fields)), controls_(controls) {
    for (const RecordField& field : fields_)
        values_.emplace_back(kRecordCount + 1, ClearedValue(field));
    ResetOrigins();
    for (int64_t n = 0; n <= kRecordCount; ++n)
        ids_.push_back(static_cast<uint64_t>(n));
}

// Row 0 is the scratch row and cannot be given an identity.
void ProjectRecordSet::SetId(int64_t n, uint64_t id) {
    if (n < 1 || n > kRecordCount) throw std::out_of_range("record number");
    ids_.at(static_cast<size_t>(n)) = id;
}

// Drawn from far above the identities a set starts with, and never one that a row holds.
uint64_t ProjectRecordSet::NewId() {
    for (;;) {
        const auto id = static_cast<uint64_t>(random_.InRange(int64_t{1} << 32, INT64_MAX));
        // ids_ includes the scratch row, so a new identity also differs from the one held there.
        if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return id;
    }
}

// Blank means the name is "Unused-" followed only by digits, so "Unused-7" counts but "Unused-"
// and "Unused-7a" do not. Every field except those kept by clear or drawn on copy must also hold
// its cleared value.
bool ProjectRecordSet::IsBlank(int64_t n) const {
    const std::string name = RecordName(n).ToUTF8(), prefix = "Unused-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) return false;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!fields_[i].keptByClear && !fields_[i].drawnOnCopy && Value(i, n) != ClearedValue(fields_[i]))
            return false;
    return true;
}

// Each row's origin is the row its record started in; MoveShownRecord swaps the origins along with
// the records.
void ProjectRecordSet::ResetOrigins() {
    origins_.resize(kRecordCount + 1);
    for (int64_t n = 0; n <= kRecordCount; ++n)
        origins_[static_cast<size_t>(n)] = n;
}

// Rows past the list's count are ignored. The gate is restored to its earlier state, not set true,
// so a caller that turned it off keeps it off.
void ProjectRecordSet::SelectRecord(int64_t n) {
    if (n < 1 || n > controls_.RowCount()) return;
    const bool gate = fCtrlEnabled;
    fCtrlEnabled = false;
    controls_.SetListIndex(n - 1);
    fCtrlEnabled = gate;
}

// Throws when no field has that element name.
size_t ProjectRecordSet::FieldIndex(const char* element) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (std::strcmp(fields_[i].element, element) == 0) return i;
    throw std::out_of_range(std::string("no record field ") + element);
}

std::vector<fw::Text>& ProjectRecordSet::Column(size_t field) {
    return values_.at(field);
}

// Row 0, the scratch row, is allowed here and in SetValue.
const fw::Text& ProjectRecordSet::Value(size_t field, int64_t n) const {
    if (n < 0 || n > kRecordCount) throw std::out_of_range("record number");
    return values_.at(field).at(static_cast<size_t>(n));
}

void ProjectRecordSet::SetValue(size_t field, int64_t n, const fw::Text& value) {
    if (n < 0 || n > kRecordCount) throw std::out_of_range("record number");
    Column(field).at(static_cast<size_t>(n)) = value;
}

fw::Text ProjectRecordSet::UnusedName(int64_t n) {
    return fw::Text("Unused-") + fw::Str(n);
}

fw::Text ProjectRecordSet::ClearedValue(const RecordField& field) {
    // Integer fields clear to "0", Boolean fields to "false", and any other kind to empty text.
    switch (field.kind) {
    case FieldKind::Integer:
        return fw::Text("0");
    case FieldKind::Boolean:
        return fw::Text("false");
    default:
        return fw::Text();
    }
}

// A dot and six digits, for example ".483920".
fw::Text ProjectRecordSet::DrawRunFolder() {
    return fw::Text(".") + fw::Str(random_.InRange(100000, 999999));
}

// The list starts with Unused-1 to Unused-kRecordCount and the first row selected, so fLastRecord
// is 1 and no record is the desktop drop record (0).
void ProjectRecordSet::InitOptions() {
    for (int64_t n = 1; n <= kRecordCount; ++n)
        controls_.AddRow(UnusedName(n));
    fCtrlEnabled = false;
    controls_.SetListIndex(0);
    controls_.SetNameText(controls_.RowText(controls_.ListIndex()));
    fLastRecord = controls_.ListIndex() + 1;
    fDesktopDropRecord = 0;
    fCtrlEnabled = true;
}

// With no row selected, n is 0: no fields are shown, but the shared values still are.
void ProjectRecordSet::LoadRecord() {
    fCtrlEnabled = false;
    fLastRecord = controls_.ListIndex() + 1;
    const int64_t n = fLastRecord;
    if (n >= 1 && n <= kRecordCount) {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].shown) controls_.ShowField(i, Value(i, n));
    }
    controls_.ShowSharedValues();
    controls_.SetDefaultChecked(n == fDesktopDropRecord);
    controls_.SetNameText(controls_.RowText(controls_.ListIndex()));
    fCtrlEnabled = true;
}

// This writes into fLastRecord, not the row now selected, so calling it before LoadRecord after a
// selection change saves the record that was shown. Unchecking the default only clears it when it
// was this record.
void ProjectRecordSet::SaveRecord() {
    const int64_t n = fLastRecord;
    if (n < 1 || n > kRecordCount) return; // no record shown yet
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].shown) SetValue(i, n, controls_.FieldFromControl(i));
    controls_.StoreSharedValues();
    if (controls_.DefaultChecked())
        fDesktopDropRecord = n;
    else if (fDesktopDropRecord == n)
        fDesktopDropRecord = 0;
}

// The drop record is loaded only when it is a valid row; 0 loads nothing.
void ProjectRecordSet::DefaultFirstRecord() {
    for (int64_t n = 1; n <= kRecordCount; ++n) {
        if (n != fDesktopDropRecord) continue;
        controls_.SetListIndex(n - 1);
        LoadRecord();
    }
}

void ProjectRecordSet::RenameRecord() {
    if (fCtrlEnabled) SetRecordName(controls_.ListIndex() + 1, controls_.NameText());
}

// The row's text is changed by removing and reinserting the row. The earlier selection is then
// restored with the gate off, so RenameRecord does nothing meanwhile.
void ProjectRecordSet::SetRecordName(int64_t n, const fw::Text& name) {
    if (n < 1 || n > controls_.RowCount()) return;
    const bool gate = fCtrlEnabled;
    fCtrlEnabled = false;
    const int64_t row = controls_.ListIndex();
    controls_.RemoveRow(n - 1);
    controls_.InsertRow(n - 1, name);
    controls_.SetListIndex(row);
    fCtrlEnabled = gate;
}

// For example, row 0 of 10 enables down but not up.
void ProjectRecordSet::EnableBtns() {
    const int64_t row = controls_.ListIndex();
    controls_.EnableMoveButtons(row > 0, row < controls_.RowCount() - 1);
}

// Fields drawn on copy get a fresh run folder instead of the source's value.
void ProjectRecordSet::CopyRecord(int64_t from, int64_t to) {
    for (size_t i = 0; i < fields_.size(); ++i)
        SetValue(i, to, fields_[i].drawnOnCopy ? DrawRunFolder() : Value(i, from));
}

// One move draws two run folders; the records it swaps never end with the same one.
void ProjectRecordSet::KeepRunFoldersApart(int64_t a, int64_t b) {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].drawnOnCopy)
            while (Value(i, a) == Value(i, b))
                SetValue(i, b, DrawRunFolder());
}

// The swap goes through scratch row 0: other to 0, n to other, then 0 to n. For example, selected
// index 2 (n = 3) with delta -1 gives other = 2. The selection, fLastRecord and the drop record
// all follow the moved record, so the next SaveRecord writes into row other.
void ProjectRecordSet::MoveShownRecord(int delta) {
    if (!fCtrlEnabled) return;
    const int64_t row = controls_.ListIndex();
    const int64_t n = row + 1, other = n + delta;
    if (row < 0 || other < 1 || other > kRecordCount || controls_.RowCount() != kRecordCount) return;
    fCtrlEnabled = false;
    std::vector<fw::Text> names(kRecordCount + 1);
    for (int64_t i = 1; i <= kRecordCount; ++i)
        names[i] = controls_.RowText(i - 1);
    CopyRecord(other, 0);
    CopyRecord(n, other);
    CopyRecord(0, n);
    KeepRunFoldersApart(other, n);
    names[0] = names[other];
    names[other] = names[n];
    names[n] = names[0];
    std::swap(origins_.at(static_cast<size_t>(n)), origins_.at(static_cast<size_t>(other)));
    std::swap(ids_.at(static_cast<size_t>(n)), ids_.at(static_cast<size_t>(other)));
    // The list is rebuilt from the swapped names, in the same order as the records.
    controls_.DeleteAllRows();
    for (int64_t i = 1; i <= kRecordCount; ++i)
        controls_.AddRow(names[i]);
    controls_.SetListIndex(other - 1);
    fLastRecord = other;
    if (fDesktopDropRecord == n)
        fDesktopDropRecord = other;
    else if (fDesktopDropRecord == other)
        fDesktopDropRecord = n;
    fCtrlEnabled = true;
    EnableBtns();
}

// Fields kept by clear keep their values; only shown fields are redrawn in the controls.
void ProjectRecordSet::ClearRecord() {
    const int64_t n = fLastRecord;
    if (n < 1 || n > kRecordCount) return;
    SetId(n, NewId()); // the row now holds another record
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].keptByClear) continue;
        SetValue(i, n, ClearedValue(fields_[i]));
        if (fields_[i].shown) controls_.ShowField(i, Value(i, n));
    }
    controls_.SetNameText(UnusedName(n));
}

} // namespace toolrecords
