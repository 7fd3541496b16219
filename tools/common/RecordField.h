#pragma once
// One per-record field of a builder tool's project records: the element that keeps it in
// the options file, how its value is written there, and what the record operations do
// with it. Values are held as texts: a number as its decimal digits, a flag as "true" or
// "false".
namespace toolrecords {

enum class FieldKind { Text, Integer, Boolean };

struct RecordField {
    const char* element; // child element of a "Record" in the options file
    FieldKind kind = FieldKind::Text;
    bool shown = true;        // has a control in the window
    bool keptByClear = false; // "Clear Record" leaves the value as it is
    bool drawnOnCopy = false; // a copy draws a new run-folder name instead of copying
};

} // namespace toolrecords
