#pragma once
// The grid's editor and selection in their plainest form, for the model-based test: cells
// as a table of (value, type, choices, enabled), hidden rows and columns as flags, and the
// one cell the open editor belongs to with what it showed and what it holds now. Written
// to be obviously right, not fast.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ModelCell {
    std::string value;
    int64_t type = 0; // 1 edit field, 2 popup, 3 combo box: the editable ones
    std::string choices;
    bool enabled = true;
};

struct ModelEdit {
    int64_t column = 0, row = 0;
    bool popup = false;
    int shownIndex = -1, index = -1; // popup: the row shown at opening, the row now
    std::string shownText, text;     // text field and combo box
};

// A cell whose value a commit changed: CellChanged must be raised for it.
struct ModelCommit {
    int64_t column, row;
};

class EditorModel {
  public:
    EditorModel(int64_t columns, int64_t rows);

    int64_t Columns() const { return static_cast<int64_t>(cells_.size()) - 1; }
    int64_t Rows() const { return static_cast<int64_t>(cells_[0].size()) - 1; }
    ModelCell& At(int64_t column, int64_t row) { return cells_.at(column).at(row); }
    const ModelCell& At(int64_t column, int64_t row) const { return cells_.at(column).at(row); }
    std::vector<bool> rowShown, columnShown; // index 0 for the headers
    // The column defaults by column index (they stay by index when columns move).
    std::vector<int64_t> defaultType;
    std::vector<std::string> defaultChoices;

    const std::optional<ModelEdit>& Edit() const { return edit_; }
    ModelEdit& OpenEdit() { return *edit_; }
    // Opens the editor over the cell when it is an enabled, shown cell of an editable type.
    void Select(int64_t column, int64_t row);
    // Stores the editor's text into its own cell when the user changed it, and closes it.
    void Commit();
    void Cancel() { edit_.reset(); }
    void CommitIfOn(int64_t column, int64_t row);
    void CommitIfInside(int64_t c1, int64_t r1, int64_t c2, int64_t r2);

    // Host calls, each after its commit.
    void SetRows(int64_t rows);
    void SetColumns(int64_t columns);
    void DeleteRow(int64_t row);
    void DeleteColumn(int64_t column);
    void SortRowsBy(int64_t column);
    void SortColumnsBy(int64_t row);
    void SwapRows(int64_t a, int64_t b);
    void SwapColumns(int64_t a, int64_t b);

    std::vector<ModelCommit> commits; // since the last step began

  private:
    std::vector<std::vector<ModelCell>> cells_; // [column][row], headers included
    std::optional<ModelEdit> edit_;
    ModelCell Fresh(int64_t column) const;
};

// The popup's row for a value: the last whose text equals it ignoring case, -1 for none.
int PopupIndexOf(const std::string& choices, const std::string& value);
std::vector<std::string> SplitChoices(const std::string& choices);
