#pragma once
// The steps of the grid's model-based tests (EditorModelTest, GridHostModelTest) and their
// player: one sequence of user actions and host calls played on a fresh grid host window and
// on the plain model (GridModel) side by side, with a check after every step of everything
// a user or host can see: every cell's properties, every column's defaults, sizes and flags,
// every row's, the counts, the scroll bars, the selection and the editor.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace gridmodel {

enum class Act {
    Click,         // a: column, b: row (0: the point near the canvas's far corner)
    Type,          // a: index into kTexts
    Choose,        // a: the popup's or combo box's row
    Key,           // a: key code
    Enable,        // a, b: cell; c: enabled
    ShowRow,       // a: row; c: shown
    ShowColumn,    // a: column; c: shown
    RowCount,      // a: count
    ColumnCount,   // a: count
    DeleteRow,     // a: row (e set: counted back from the last, 1 the last)
    DeleteColumn,  // a: column (e as DeleteRow's)
    SortRows,      // a: column
    SortColumns,   // a: row
    SetValue,      // a, b: cell; c: index into kTexts
    RangePut,      // a, b, c, d: first column, first row, last column, last row; e: values more
    SelectByHost,  // a, b: cell (e's bit 1: the column counted back from the last, bit 2 the row)
    SwitchRows,    // a, b: rows
    SelectByPoint, // a, b: cell (the host's selection by a point)
    SwitchColumns, // a, b: columns
    SetType,       // a, b: cell; c: type (0 plain, 1 edit field, 2 popup, 3 combo box)
    CellProperty,  // a, b: cell; c: property (Property); d: the value's index
    ColumnDefault, // a: column; c: property (Property); d: the value's index
    ApplyDefaults, // a: first column, b: first row (SetDefaults)
    DeleteRows,    // a: first row, b: count (e as DeleteRow's)
    DeleteColumns, // a: first column, b: count (e as DeleteRow's)
    ColumnWidth,   // a: column; d: the size's index
    RowHeight,     // a: row; d: the size's index
    ScrollRows,    // a: the row bar's new value (the user drags it)
    ScrollColumns, // a: the column bar's new value
    TabRight,      // c: on
    ScrollBy,      // a: 1 the row bar, 0 the column bar; b: lines to move it by (the bar's arrows)
};

// The properties a cell and a column default are given by CellProperty and ColumnDefault.
enum Property {
    kValue,
    kType,
    kChoices,
    kEnabled,
    kLimitText,
    kBold,
    kItalic,
    kUnderline,
    kTextColor,
    kJustify,
    kCustom,
    kPicture,
    kMultiLine,
    kPropertyCount
};

struct Step {
    Act act;
    int64_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

// The grid a sequence starts from: its counts; column c holds cells of type (c - 1) % 4
// with choices for the popups and combo boxes, valued from kTexts.
struct Setup {
    int64_t columns, rows;
};

// The texts typed and set: empty, in other letters than a choice, outside the choices,
// with a line break, 255 bytes.
extern const std::vector<std::string> kTexts;

// A step as a line of a ready test case: {Act::Click, 2, 5, 0, 0, 0}.
std::string Describe(const Step& s);
// Plays the steps on a fresh host window and the model: the index of the first step after
// which they differ, with what differs in failure, or -1 when they agree throughout.
int64_t PlaySteps(const Setup& setup, const std::vector<Step>& steps, std::string& failure);

// Plays each case on a fresh grid: a line for each that differs from the model, "" when all
// agree.
std::string KnownFailures(const Setup& setup, const std::vector<std::vector<Step>>& cases);

// Random sequences from a generator: from a fresh seed each run, or the one GRID_MODEL_SEED
// gives; GRID_MODEL_SEQUENCES sets how many run (the count given by default); both are
// printed. On the first sequence that
// fails, its shortest failing sequence (steps dropped while it still fails) is returned as
// a table ready to paste into a test; "" when every sequence agrees with the model.
using Generator = std::function<std::vector<Step>(std::mt19937_64& rng)>;
std::string FirstFailure(const char* name, const Setup& setup, const Generator& generate, uint64_t sequences);

} // namespace gridmodel
