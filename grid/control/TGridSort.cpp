// Sorting rows and columns by their values, and finding a value.
#include "grid/control/TGrid.h"
#include "grid/control/ZuGrid.h"

const TGrid::ValueComparison* TGrid::CustomComparison(ValueComparison& ask) {
    if (!fSortCustomEnabled) return nullptr;
    ask = [this](const fw::Text& a, const fw::Text& b) { return Control().DoSortCustom(a, b); };
    return &ask;
}

void TGrid::SortRowsByColumn(int64_t column) {
    CommitAndCloseEdit(); // the open edit is sorted with its cell
    ValueComparison ask;
    SortBodyRows(column, CustomComparison(ask));
    Draw(true);
}

void TGrid::SortColumnsByRow(int64_t row) {
    CommitAndCloseEdit();
    ValueComparison ask;
    SortBodyColumns(row, CustomComparison(ask));
    Draw(true);
}

int64_t TGrid::RowWithValue(int64_t column, const fw::Text& value, int64_t startRow) {
    return GridStore::RowWithValue(column, value, startRow);
}

int64_t TGrid::ColumnWithValue(int64_t row, const fw::Text& value, int64_t startColumn) {
    return GridStore::ColumnWithValue(row, value, startColumn);
}

void TGrid::ExchangeRowsForSort(int64_t rowA, int64_t rowB) {
    SwitchRows(rowA, rowB, false);
}

void TGrid::ExchangeColumnsForSort(int64_t columnA, int64_t columnB) {
    SwitchColumns(columnA, columnB, false);
}

// After the fast sort: the selected row (column) follows its cells, and the selection is
// laid out again as the exchanges' last GetSelection would have done.
void TGrid::FollowRearrangement(const std::vector<int64_t>& order, int64_t& selected) {
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == selected) {
            selected = static_cast<int64_t>(k) + 1;
            break;
        }
    GetSelection();
}

void TGrid::BodyRowsRearranged(const std::vector<int64_t>& order) {
    FollowRearrangement(order, fSelectedRow);
}

void TGrid::BodyColumnsRearranged(const std::vector<int64_t>& order) {
    FollowRearrangement(order, fSelectedColumn);
}
