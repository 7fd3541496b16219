#include "tests/gridcontrol/EditorModel.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::vector<std::string> SplitChoices(const std::string& choices) {
    std::vector<std::string> out(1);
    for (char ch : choices)
        if (ch == ',')
            out.emplace_back();
        else
            out.back() += ch;
    return out;
}

int PopupIndexOf(const std::string& choices, const std::string& value) {
    const std::vector<std::string> rows = SplitChoices(choices);
    int found = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (SameIgnoringCase(rows[i], value)) found = static_cast<int>(i);
    return found;
}

EditorModel::EditorModel(int64_t columns, int64_t rows)
    : rowShown(static_cast<size_t>(rows) + 1, true), columnShown(static_cast<size_t>(columns) + 1, true),
      defaultType(static_cast<size_t>(columns) + 1, 0), defaultChoices(static_cast<size_t>(columns) + 1),
      cells_(static_cast<size_t>(columns) + 1, std::vector<ModelCell>(static_cast<size_t>(rows) + 1)) {}

void EditorModel::Select(int64_t column, int64_t row) {
    edit_.reset();
    if (column <= 0 || row <= 0 || column > Columns() || row > Rows()) return;
    const ModelCell& cell = At(column, row);
    if (!cell.enabled || !columnShown.at(column) || !rowShown.at(row)) return;
    if (cell.type < 1 || cell.type > 3) return;
    ModelEdit e{column, row, cell.type == 2};
    e.shownIndex = e.index = PopupIndexOf(cell.choices, cell.value);
    e.shownText = e.text = cell.value;
    edit_ = e;
}

void EditorModel::Commit() {
    if (!edit_) return;
    const ModelEdit e = *edit_;
    edit_.reset();
    std::string text;
    if (e.popup) {
        if (e.index == e.shownIndex) return;
        const std::vector<std::string> rows = SplitChoices(At(e.column, e.row).choices);
        text = e.index >= 0 ? rows.at(static_cast<size_t>(e.index)) : std::string();
    } else {
        if (e.text == e.shownText) return;
        text = e.text;
    }
    ModelCell& cell = At(e.column, e.row);
    if (!SameIgnoringCase(cell.value, text)) commits.push_back({e.column, e.row});
    cell.value = text;
}

void EditorModel::CommitIfOn(int64_t column, int64_t row) {
    if (edit_ && edit_->column == column && edit_->row == row) Commit();
}

void EditorModel::CommitIfInside(int64_t c1, int64_t r1, int64_t c2, int64_t r2) {
    if (edit_ && c1 <= edit_->column && edit_->column <= c2 && r1 <= edit_->row && edit_->row <= r2) Commit();
}

ModelCell EditorModel::Fresh(int64_t column) const {
    ModelCell cell;
    cell.type = defaultType.at(column);
    cell.choices = defaultChoices.at(column);
    return cell;
}

// Rows (columns) beyond the old count start anew with the defaults of their columns; a new
// column's defaults are those of a plain text column.
void EditorModel::SetRows(int64_t rows) {
    const int64_t old = Rows();
    for (int64_t c = 0; c <= Columns(); ++c) {
        cells_[c].resize(static_cast<size_t>(rows) + 1);
        for (int64_t r = old + 1; r <= rows; ++r)
            cells_[c][r] = Fresh(c);
    }
    rowShown.resize(static_cast<size_t>(rows) + 1, true);
}

void EditorModel::SetColumns(int64_t columns) {
    const int64_t old = Columns();
    defaultType.resize(static_cast<size_t>(columns) + 1, 0);
    defaultChoices.resize(static_cast<size_t>(columns) + 1);
    for (int64_t c = old + 1; c <= columns; ++c) {
        defaultType[c] = 0;
        defaultChoices[c].clear();
    }
    cells_.resize(static_cast<size_t>(columns) + 1);
    for (int64_t c = old + 1; c <= columns; ++c)
        cells_[c].assign(static_cast<size_t>(Rows()) + 1, Fresh(c));
    columnShown.resize(static_cast<size_t>(columns) + 1, true);
}

void EditorModel::DeleteRow(int64_t row) {
    for (auto& column : cells_)
        column.erase(column.begin() + row);
    rowShown.erase(rowShown.begin() + row);
}

void EditorModel::DeleteColumn(int64_t column) {
    cells_.erase(cells_.begin() + column);
    columnShown.erase(columnShown.begin() + column);
}

void EditorModel::SwapRows(int64_t a, int64_t b) {
    for (auto& column : cells_)
        std::swap(column.at(a), column.at(b));
    const bool shown = rowShown.at(a);
    rowShown.at(a) = rowShown.at(b);
    rowShown.at(b) = shown;
}

void EditorModel::SwapColumns(int64_t a, int64_t b) {
    std::swap(cells_.at(a), cells_.at(b));
    const bool shown = columnShown.at(a);
    columnShown.at(a) = columnShown.at(b);
    columnShown.at(b) = shown;
}

// The exchange sort as the host knows it: each position against every later one, the two
// exchanged when the first's value sorts after the second's (bytes compared).
void EditorModel::SortRowsBy(int64_t column) {
    for (int64_t i = 1; i <= Rows(); ++i)
        for (int64_t j = i + 1; j <= Rows(); ++j)
            if (At(column, i).value > At(column, j).value) SwapRows(i, j);
}

void EditorModel::SortColumnsBy(int64_t row) {
    for (int64_t i = 1; i <= Columns(); ++i)
        for (int64_t j = i + 1; j <= Columns(); ++j)
            if (At(i, row).value > At(j, row).value) SwapColumns(i, j);
}
