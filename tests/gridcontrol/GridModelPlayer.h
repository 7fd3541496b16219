#pragma once
// The steps of the grid editor's model-based test (EditorModelTest) and their player: one
// sequence of user actions and host calls played on a fresh grid host window and on the
// plain model (EditorModel) side by side, with a check after every step.
#include <cstdint>
#include <string>
#include <vector>

namespace editormodel {

enum class Act {
    Click,         // a: column, b: row (0: a point on no cell)
    Type,          // a: index into kTexts
    Choose,        // a: the popup's or combo box's row
    Key,           // a: key code
    Enable,        // a, b: cell; c: enabled
    ShowRow,       // a: row; c: shown
    ShowColumn,    // a: column; c: shown
    RowCount,      // a: count
    ColumnCount,   // a: count
    DeleteRow,     // a: row
    DeleteColumn,  // a: column
    SortRows,      // a: column
    SortColumns,   // a: row
    SetValue,      // a, b: cell; c: index into kTexts
    RangePut,      // a, b, c, d: first column, first row, last column, last row; e: values more
    SelectByHost,  // a, b: cell
    SwitchRows,    // a, b: rows
    SelectByPoint, // a, b: cell (the host's selection by a point opens no editor)
    SwitchColumns, // a, b: columns
    SetType,       // a, b: cell; c: type (0 plain, 1 edit field, 2 popup, 3 combo box)
};

struct Step {
    Act act;
    int64_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

// The texts typed and set: empty, in other letters than a choice, outside the choices,
// with a line break, 255 bytes.
extern const std::vector<std::string> kTexts;
constexpr int64_t kColumns = 4, kRows = 6;

// A step as a line of a ready test case: {Act::Click, 2, 5, 0, 0, 0}.
std::string Describe(const Step& s);
// Plays the steps on a fresh host window and the model: the index of the first step after
// which they differ, with what differs in failure, or -1 when they agree throughout.
int64_t PlaySteps(const std::vector<Step>& steps, std::string& failure);

} // namespace editormodel
