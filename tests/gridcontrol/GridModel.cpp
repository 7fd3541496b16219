#include "tests/gridcontrol/GridModel.h"

#include "framework/core/Keyboard.h"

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

// The pen the grid's drawing leaves behind: its grid lines' colour. A column added after the
// grid was drawn takes it as its default text colour.
constexpr uint32_t kGridLineColor = 0xC8C8C8;

// Along one axis the view shows the pixels from 0 up to `size` (no header is shown). A cell
// spanning low..high lies wholly in view when all its pixels are among them, a line of no
// size included.
bool WhollyInView(int64_t low, int64_t high, int64_t size) {
    return low >= 0 && high <= size;
}

// A cell larger than a view that has room lies in view when the view shows its first pixel
// or every pixel of the view is the cell's.
bool LargeCellInView(int64_t low, int64_t high, int64_t size) {
    if (size <= 0 || high - low <= size) return false;
    const bool firstPixelShown = 0 <= low && low < size;
    const bool coversTheView = low <= 0 && size <= high;
    return firstPixelShown || coversTheView;
}

// The part of a cell larger than the view that the view shows; a smaller cell whole.
void PartShown(int64_t& low, int64_t& high, int64_t size) {
    if (high - low <= size) return;
    low = std::min(std::max<int64_t>(low, 0), std::max<int64_t>(size, 0));
    high = std::max(low, std::min(high, size));
}

// A new column's defaults: those of a plain text column.
ModelCell FreshDefaults(uint32_t textColor) {
    ModelCell cell;
    cell.textColor = textColor;
    return cell;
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

GridModel::GridModel(int64_t canvasWidth, int64_t canvasHeight)
    : canvasWidth_(canvasWidth), canvasHeight_(canvasHeight) {
    Resize(false, 3);
    Resize(true, 5);
    columnBar.maximum = 2;
    rowBar.maximum = 4;
    newColumnTextColor_ = kGridLineColor; // Init drew the grid
}

bool GridModel::Shown(bool rowAxis, int64_t index) const {
    return rowAxis ? rows.at(index).shown : columns.at(index).shown;
}

int64_t GridModel::ShownCount(bool rowAxis) const {
    int64_t n = 0;
    for (int64_t i = 1; i <= Count(rowAxis); ++i)
        n += Shown(rowAxis, i) ? 1 : 0;
    return n;
}

bool GridModel::Editable(int64_t column, int64_t row) const {
    const int64_t type = At(column, row).type;
    return columns.at(column).shown && rows.at(row).shown && type >= 1 && type <= 3;
}

// The n-th shown line for a bar value of n - 1; the last line when fewer are shown.
int64_t GridModel::FirstShown(bool rowAxis) const {
    const int64_t n = std::max<int64_t>((rowAxis ? rowBar : columnBar).value + 1, 1);
    int64_t seen = 0;
    for (int64_t i = 1; i <= Count(rowAxis); ++i) {
        seen += Shown(rowAxis, i) ? 1 : 0;
        if (seen == n) return i;
    }
    return Count(rowAxis);
}

void GridModel::Span(bool rowAxis, int64_t index, int64_t& low, int64_t& high) const {
    low = 0;
    int64_t edge = 0; // no header row or column is shown
    for (int64_t i = std::max<int64_t>(FirstShown(rowAxis), 1); i <= index; ++i)
        if (Shown(rowAxis, i)) {
            low = edge;
            edge += rowAxis ? rows.at(i).height : columns.at(i).width;
        }
    high = edge;
}

int64_t GridModel::HitAt(bool rowAxis, int64_t p) const {
    int64_t hit = 0, edge = 0;
    for (int64_t i = std::max<int64_t>(FirstShown(rowAxis), 1); i <= Count(rowAxis); ++i)
        if (Shown(rowAxis, i)) {
            const int64_t low = edge;
            edge += rowAxis ? rows.at(i).height : columns.at(i).width;
            if (low < p && p < edge) hit = i;
        }
    return hit;
}

bool GridModel::BeforeView(bool rowAxis, int64_t index) const {
    for (int64_t i = std::max<int64_t>(FirstShown(rowAxis), 1); i <= index; ++i)
        if (Shown(rowAxis, i)) return false;
    return true;
}

bool GridModel::SelectionInView() const {
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    Span(false, selectedColumn, left, right);
    Span(true, selectedRow, top, bottom);
    return !BeforeView(false, selectedColumn) && !BeforeView(true, selectedRow) &&
           (WhollyInView(left, right, canvasWidth_) || LargeCellInView(left, right, canvasWidth_)) &&
           (WhollyInView(top, bottom, canvasHeight_) || LargeCellInView(top, bottom, canvasHeight_));
}

void GridModel::Show() {
    Commit();
    if (selectedColumn <= 0 || selectedRow <= 0) return;
    const ModelCell& cell = At(selectedColumn, selectedRow);
    if (!cell.enabled || !Editable(selectedColumn, selectedRow)) return;
    ModelEdit e{selectedColumn, selectedRow, cell.type == 2};
    e.shownIndex = e.index = PopupIndexOf(cell.choices, cell.value);
    e.shownText = e.text = cell.value;
    // A text field holds what the user types to the cell's limit, and never cuts the value it
    // opens with: a value longer than the limit is shown whole and bounds typing instead.
    if (cell.type == 1 && cell.limitText > 0)
        e.bound = std::max(static_cast<size_t>(cell.limitText), cell.value.size());
    Span(false, selectedColumn, e.left, e.right);
    Span(true, selectedRow, e.top, e.bottom);
    PartShown(e.left, e.right, canvasWidth_);
    PartShown(e.top, e.bottom, canvasHeight_);
    edit_ = e;
}

void GridModel::Commit() {
    if (!edit_) return;
    const ModelEdit e = *edit_;
    edit_.reset();
    std::string text;
    if (e.popup) {
        if (e.index == e.shownIndex) return;
        const std::vector<std::string> items = SplitChoices(At(e.column, e.row).choices);
        text = e.index >= 0 ? items.at(static_cast<size_t>(e.index)) : std::string();
    } else {
        if (e.text == e.shownText) return;
        text = e.text;
    }
    ModelCell& cell = At(e.column, e.row);
    if (!SameIgnoringCase(cell.value, text)) commits.push_back({e.column, e.row});
    cell.value = text;
}

void GridModel::CommitIfOn(int64_t column, int64_t row) {
    if (edit_ && edit_->column == column && edit_->row == row) Commit();
}

void GridModel::CommitIfInside(int64_t c1, int64_t r1, int64_t c2, int64_t r2) {
    if (edit_ && c1 <= edit_->column && edit_->column <= c2 && r1 <= edit_->row && edit_->row <= r2) Commit();
}

bool GridModel::SetBar(bool rowAxis, int64_t value) {
    ModelBar& bar = Bar(rowAxis);
    value = std::clamp<int64_t>(value, 0, std::max<int64_t>(bar.maximum, 0));
    if (value == bar.value) return false;
    bar.value = value;
    return true;
}

void GridModel::DropPartialSelection() {
    if (selectedColumn <= 0 || selectedRow <= 0) selectedColumn = selectedRow = 0;
}

// The grid commits the editor, lays the selection out again, drops it when its cell is no
// longer in view, and shows the editor.
void GridModel::BarChanged() {
    Commit();
    DropPartialSelection();
    if (selectedColumn != 0 && !SelectionInView()) selectedColumn = selectedRow = 0;
    Show();
}

void GridModel::MoveBar(bool rowBarMoved, int64_t value) {
    if (SetBar(rowBarMoved, value)) BarChanged();
}

// On each axis where the selected cell does not lie wholly on the canvas, the editor is
// shown and the bar moves so that the cell's line comes first (the bar's value is the
// number of shown lines before it). A change of either bar is answered once, after both
// have moved.
void GridModel::ScrollSelectionIntoView() {
    if (selectedColumn == 0 || selectedRow == 0) return;
    bool changed = false;
    for (const bool rowAxis : {true, false}) {
        int64_t low = 0, high = 0;
        const int64_t index = rowAxis ? selectedRow : selectedColumn;
        Span(rowAxis, index, low, high);
        const int64_t canvas = rowAxis ? canvasHeight_ : canvasWidth_;
        if (!BeforeView(rowAxis, index) && WhollyInView(low, high, canvas)) continue;
        Show();
        int64_t before = 0;
        for (int64_t i = 1; i < index; ++i)
            before += Shown(rowAxis, i) ? 1 : 0;
        changed = SetBar(rowAxis, before) || changed;
    }
    if (changed) BarChanged();
}

void GridModel::Resize(bool rowAxis, int64_t count) {
    if (rowAxis) {
        rows.resize(static_cast<size_t>(count) + 1);
    } else {
        columns.resize(static_cast<size_t>(count) + 1, ModelColumn{FreshDefaults(newColumnTextColor_)});
        cells_.resize(columns.size());
    }
    for (int64_t c = 0; c <= Columns(); ++c)
        cells_[c].resize(rows.size(), columns[c].defaults);
}

// A new count gives the lines past the old one as new lines, their cells their columns'
// defaults; both bars go back to the start and nothing stays selected.
void GridModel::SetCount(bool rowAxis, int64_t count) {
    if (count == Count(rowAxis)) return;
    Commit();
    Resize(rowAxis, count);
    columnBar = {0, ShownCount(false) - 1};
    rowBar = {0, ShownCount(true) - 1};
    selectedColumn = selectedRow = 0;
}

void GridModel::SwapContents(bool rowAxis, int64_t a, int64_t b) {
    if (rowAxis)
        for (auto& column : cells_)
            std::swap(column.at(a), column.at(b));
    else
        std::swap(cells_.at(a), cells_.at(b));
    std::swap(ShownFlag(rowAxis, a), ShownFlag(rowAxis, b));
}

// Each row from first + count on moves up by count through an exchange (its cells and
// shown flag; heights stay with their places). Whatever is deleted (nothing, the last line),
// no cell stays selected.
void GridModel::DeleteLines(bool rowAxis, int64_t first, int64_t count) {
    if (first <= 0 || count < 0 || first + count - 1 > Count(rowAxis)) return;
    Commit();
    selectedColumn = selectedRow = 0;
    for (int64_t j = first + count; j <= Count(rowAxis); ++j)
        SwapContents(rowAxis, j, j - count);
    if (rowAxis)
        rows.resize(rows.size() - static_cast<size_t>(count));
    else
        columns.resize(columns.size() - static_cast<size_t>(count));
    Resize(rowAxis, Count(rowAxis));
    Bar(rowAxis).maximum = ShownCount(rowAxis) - 1;
    if (SetBar(rowAxis, Bar(rowAxis).value)) BarChanged();
}

void GridModel::SetShown(bool rowAxis, int64_t index, bool shown) {
    if (ShownFlag(rowAxis, index) == shown) return;
    Commit();
    ShownFlag(rowAxis, index) = shown;
    Bar(rowAxis) = {0, ShownCount(rowAxis) - 1};
    selectedColumn = selectedRow = 0;
}

// An exchange moves the selection with its row (column).
void GridModel::Switch(bool rowAxis, int64_t a, int64_t b) {
    Commit();
    SwapContents(rowAxis, a, b);
    int64_t& selected = Selected(rowAxis);
    if (selected == a)
        selected = b;
    else if (selected == b)
        selected = a;
    DropPartialSelection();
}

// The exchange sort as the host knows it: each position against every later one, the two
// exchanged when the first's value sorts after the second's (bytes compared).
void GridModel::SortBy(bool rowAxis, int64_t key) {
    Commit();
    auto value = [&](int64_t line) -> const std::string& {
        return rowAxis ? At(key, line).value : At(line, key).value;
    };
    for (int64_t i = 1; i <= Count(rowAxis); ++i)
        for (int64_t j = i + 1; j <= Count(rowAxis); ++j)
            if (value(i) > value(j)) Switch(rowAxis, i, j);
}

void GridModel::ApplyDefaults(int64_t column, int64_t row) {
    Commit();
    const int64_t c0 = std::clamp<int64_t>(column, 0, Columns() + 1);
    const int64_t r0 = std::clamp<int64_t>(row, 0, Rows() + 1);
    for (int64_t c = 0; c <= Columns(); ++c)
        for (int64_t r = 0; r <= Rows(); ++r)
            if (c >= c0 || r >= r0) At(c, r) = columns[c].defaults;
}

bool GridModel::SelectByHost(int64_t column, int64_t row) {
    if (column == selectedColumn && row == selectedRow) return false;
    if (Rows() < 1 || column < 0 || row < 0 || column > Columns() || row > Rows()) return false;
    Commit();
    selectedColumn = column;
    selectedRow = row;
    DropPartialSelection();
    ScrollSelectionIntoView();
    Show();
    return true;
}

void GridModel::SelectAt(int64_t column, int64_t row) {
    Commit();
    selectedColumn = column;
    selectedRow = row;
    DropPartialSelection();
    ScrollSelectionIntoView();
}

// Forward (Tab, down): the first editable shown cell after the selected one, down each
// column in turn from the top (along each row in turn when tabRight), wrapping round to the
// selected cell itself; with none anywhere the selected cell stays. Backward (up): the
// nearest editable shown cell before it in its own column (row); with none, no cell. The
// cell's enabled flag does not count.
void GridModel::Navigate(bool forward) {
    const int64_t c0 = selectedColumn, r0 = selectedRow;
    if (!forward) {
        selectedColumn = selectedRow = 0;
        if (tabRight) {
            for (int64_t c = c0 - 1; c >= 1 && selectedRow == 0; --c)
                if (Editable(c, r0)) selectedColumn = c, selectedRow = r0;
        } else {
            for (int64_t r = r0 - 1; r >= 1 && selectedRow == 0; --r)
                if (Editable(c0, r)) selectedColumn = c0, selectedRow = r;
        }
        return;
    }
    // The cells in reading order: (major, minor) is (column, row), or (row, column) along rows.
    auto order = [&](int64_t c, int64_t r) { return tabRight ? std::pair{r, c} : std::pair{c, r}; };
    const auto start = order(c0, r0);
    std::optional<std::pair<int64_t, int64_t>> after, first;
    for (int64_t c = 1; c <= Columns(); ++c)
        for (int64_t r = 1; r <= Rows(); ++r) {
            if (!Editable(c, r)) continue;
            const auto here = order(c, r);
            if (here > start && (!after || here < order(after->first, after->second))) after = {c, r};
            if (here <= start && (!first || here < order(first->first, first->second))) first = {c, r};
        }
    const auto found = after ? after : first;
    if (found) {
        selectedColumn = found->first;
        selectedRow = found->second;
    }
}

bool GridModel::Key(int64_t code) {
    if (code == fw::Key::Return || code == fw::Key::Enter) {
        Commit();
        return true;
    }
    if (code == fw::Key::Escape) {
        if (!edit_) return false;
        Cancel();
        return true;
    }
    if (code != fw::Key::Tab && code != fw::Key::Down && code != fw::Key::Up) return false;
    if (selectedColumn == 0 || selectedRow == 0) return false;
    Commit();
    Navigate(code != fw::Key::Up);
    DropPartialSelection();
    ScrollSelectionIntoView();
    Show();
    return true;
}
