#pragma once
// The grid as its host and its user see it, in its plainest form, for the model-based tests:
// cells as a table of their 17 properties, each column with its defaults, width and flags,
// each row with its height and flags, the two scroll bars' values, the selected cell and the
// one cell the open editor belongs to. The rules are written out step by step as the grid
// states them (where Tab goes, which cell a bar shows first, when a selection leaves the
// view), never taken from the grid under test. Written to be obviously right, not fast.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A cell's 17 properties (a column's defaults are one of these too). Colours are 0xRRGGBB.
struct ModelCell {
    std::string value;
    int64_t type = 0; // 1 edit field, 2 popup, 3 combo box: the editable ones
    std::string choices;
    bool enabled = true;
    int64_t limitText = 0;
    bool bold = false, italic = false, underline = false, multiLine = false, external = false;
    uint32_t textColor = 0x000000, backgroundColor = 0xFFFFFF;
    std::string font = "Monaco";
    int64_t size = 12, justify = 1;
    std::string custom;
    bool picture = false;
};

// What stays with a column's place when cells move: its defaults, width and flags. Only the
// shown flag moves with the column's cells.
struct ModelColumn {
    ModelCell defaults;
    int64_t width = 80;
    bool sizeable = false, gridLine = true, shown = true, showSelection = true;
};

struct ModelRow {
    int64_t height = 20;
    bool sizeable = false, gridLine = true, shown = true;
};

struct ModelEdit {
    int64_t column = 0, row = 0;
    bool popup = false;
    int shownIndex = -1, index = -1;                  // popup: the row shown at opening, the row now
    std::string shownText, text;                      // text field and combo box
    size_t bound = 0;                                 // text field: the most characters typing keeps (0: any)
    int64_t left = 0, top = 0, right = 0, bottom = 0; // the cell on the canvas when it opened,
                                                      // its part shown when larger
};

// A cell whose value a commit changed: CellChanged must be raised for it.
struct ModelCommit {
    int64_t column, row;
};

// One axis of the view: a scroll bar's value and its largest value.
struct ModelBar {
    int64_t value = 0, maximum = 0;
};

class GridModel {
  public:
    // The grid as the host window's Init leaves it: 3 columns by 5 rows of 80 by 20 pixels,
    // black text (the view's pen before anything was drawn), on a canvas of this size.
    GridModel(int64_t canvasWidth, int64_t canvasHeight);

    int64_t Columns() const { return static_cast<int64_t>(columns.size()) - 1; }
    int64_t Rows() const { return static_cast<int64_t>(rows.size()) - 1; }
    ModelCell& At(int64_t column, int64_t row) { return cells_.at(column).at(row); }
    const ModelCell& At(int64_t column, int64_t row) const { return cells_.at(column).at(row); }
    bool Editable(int64_t column, int64_t row) const;

    std::vector<ModelColumn> columns; // index 0 is the header column
    std::vector<ModelRow> rows;       // index 0 is the header row
    ModelBar columnBar, rowBar;
    int64_t selectedColumn = 0, selectedRow = 0;
    bool tabRight = false;

    const std::optional<ModelEdit>& Edit() const { return edit_; }
    ModelEdit& OpenEdit() { return *edit_; }
    // The editor as ShowSelection leaves it: the open one committed, then one opened over
    // the selected cell when it is an enabled, shown cell of an editable type.
    void Show();
    // Stores the editor's text into its own cell when the user changed it, and closes it.
    void Commit();
    void Cancel() { edit_.reset(); }
    void CommitIfOn(int64_t column, int64_t row);
    void CommitIfInside(int64_t c1, int64_t r1, int64_t c2, int64_t r2);

    // Host calls (each commits first where the grid does), on the rows (rowAxis) or the
    // columns alike.
    void SetCount(bool rowAxis, int64_t count);
    void DeleteLines(bool rowAxis, int64_t first, int64_t count);
    void SetShown(bool rowAxis, int64_t index, bool shown);
    // The body rows sorted by the values of column `key` (the columns by those of row `key`).
    void SortBy(bool rowAxis, int64_t key);
    void Switch(bool rowAxis, int64_t a, int64_t b);
    // Every cell in a row from `row` on or a column from `column` on takes its column's
    // defaults.
    void ApplyDefaults(int64_t column, int64_t row);
    // SetSelectionColumnRow: false when the call does nothing at all.
    bool SelectByHost(int64_t column, int64_t row);
    // The selection a point on a body cell gives (a press, or SetSelectionXY), then brought
    // into view; the editor is the press's to show.
    void SelectAt(int64_t column, int64_t row);
    // Tab, Return, Enter, Escape and the up and down keys; false when not handled.
    bool Key(int64_t code);
    // The user moves a bar: its value, brought into its range.
    void MoveBar(bool rowBarMoved, int64_t value);

    // The cell's rectangle on the canvas as the grid lays the selection out: from the first
    // shown column (row) on, hidden ones taking no room; a hidden cell takes the place of the
    // last shown one before it, and one before the first shown the header's.
    void Span(bool rowAxis, int64_t index, int64_t& low, int64_t& high) const;
    // The first row (column) shown for the bar's value.
    int64_t FirstShown(bool rowAxis) const;
    // The shown row (column) from the first shown on whose span holds the point strictly
    // inside, the last such; 0 for none.
    int64_t HitAt(bool rowAxis, int64_t p) const;

    std::vector<ModelCommit> commits; // since the last step began

  private:
    std::vector<std::vector<ModelCell>> cells_; // [column][row], headers included
    std::optional<ModelEdit> edit_;
    int64_t canvasWidth_, canvasHeight_;
    uint32_t newColumnTextColor_ = 0x000000;

    bool Shown(bool rowAxis, int64_t index) const;
    int64_t Count(bool rowAxis) const { return rowAxis ? Rows() : Columns(); }
    int64_t ShownCount(bool rowAxis) const;
    ModelBar& Bar(bool rowAxis) { return rowAxis ? rowBar : columnBar; }
    bool& ShownFlag(bool rowAxis, int64_t index) {
        return rowAxis ? rows.at(index).shown : columns.at(index).shown;
    }
    int64_t& Selected(bool rowAxis) { return rowAxis ? selectedRow : selectedColumn; }
    // A bar given a value: brought into 0..its maximum; true when the value changed (the
    // host then passes the change on to the grid).
    bool SetBar(bool rowAxis, int64_t value);
    // The grid's answer to a bar change the host passed on.
    void BarChanged();
    // A selection with a coordinate of 0 or below is no selection.
    void DropPartialSelection();
    // Whether no line is shown from the first shown up to the index: the line lies before
    // the view (scrolled off above or to the left).
    bool BeforeView(bool rowAxis, int64_t index) const;
    // Whether the selected cell is not before the view and, along each axis, it lies
    // wholly on the canvas, or it is larger than the canvas and its first edge is shown or
    // it covers the canvas.
    bool SelectionInView() const;
    void ScrollSelectionIntoView();
    // The lines past the count go; new ones come as new lines, their cells with their
    // columns' defaults.
    void Resize(bool rowAxis, int64_t count);
    // Two rows' (columns') cells and shown flags change places.
    void SwapContents(bool rowAxis, int64_t a, int64_t b);
    // Where Tab and the down key (forward) or the up key go from the selected cell.
    void Navigate(bool forward);
};

// The popup's row for a value: the last whose text equals it ignoring case, -1 for none.
int PopupIndexOf(const std::string& choices, const std::string& value);
std::vector<std::string> SplitChoices(const std::string& choices);
