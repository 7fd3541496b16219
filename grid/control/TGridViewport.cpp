// Which part of the grid is shown, scrolling by rows and columns, and the keyboard.
#include "framework/core/Keyboard.h"
#include "framework/core/controls/Canvas.h"
#include "framework/core/controls/ScrollBar.h"
#include "grid/control/TGrid.h"
#include "grid/engine/GridNavigation.h"

#include <algorithm>
#include <utility>

namespace {

int64_t BarValue(const fw::ScrollBar* bar, int64_t& value) {
    if (bar) value = bar->Value();
    return bar ? 1 : 0;
}

} // namespace

void TGrid::TopRowLeftColumn(int64_t& topRow, int64_t& leftColumn) {
    int64_t rowValue = 0, columnValue = 0;
    topRow = RowAxis().FirstShown(BarValue(fRowScrollBar, rowValue) ? &rowValue : nullptr);
    leftColumn = ColumnAxis().FirstShown(BarValue(fColumnScrollBar, columnValue) ? &columnValue : nullptr);
}

int64_t TGrid::VisibleColumnCount() {
    return GridStore::VisibleColumnCount();
}
int64_t TGrid::VisibleRowCount() {
    return GridStore::VisibleRowCount();
}

// Whether no line is shown from the first one shown up to the selected one: the selected
// line then lies before the view (scrolled off above or to the left), where its span is
// the header's own.
static bool BeforeView(const grid::VisibleLine& shown, int64_t first, int64_t selected) {
    return shown.CountVisible(selected) <= shown.CountVisible(std::max<int64_t>(first, 1) - 1);
}

// Whether a cell's span along one axis lies wholly between the header and the canvas's far
// edge, and not before the view. A line of no size there counts. A cell's line is brought
// first when its span lies otherwise.
static bool SpanWhollyInView(bool before, int64_t low, int64_t high, int64_t header, int64_t canvasSize) {
    return !before && header <= low && high <= canvasSize;
}

// Whether a selected cell's span along one axis stays in view: wholly in view, or, for a
// span larger than the room between the header and the far edge, its first edge shown or
// the room covered by it. A cell that cannot fit is still in view where it is brought
// first. A view of no room shows nothing.
static bool SpanInView(bool before, int64_t low, int64_t high, int64_t header, int64_t canvasSize) {
    if (SpanWhollyInView(before, low, high, header, canvasSize)) return true;
    const bool larger = header < canvasSize && high - low > canvasSize - header;
    const bool firstEdgeShown = header <= low && low < canvasSize;
    const bool covers = low <= header && canvasSize <= high;
    return !before && larger && (firstEdgeShown || covers);
}

void TGrid::DeselectIfOutOfView() {
    int64_t firstRow = 0, firstColumn = 0;
    TopRowLeftColumn(firstRow, firstColumn);
    const bool inside = SpanInView(BeforeView(fColumnVisible, firstColumn, fSelectedColumn), fSelectionLeft,
                                   fSelectionRight, ColumnAxis().HeaderSize(), CanvasWidth()) &&
                        SpanInView(BeforeView(fRowVisible, firstRow, fSelectedRow), fSelectionTop,
                                   fSelectionBottom, RowAxis().HeaderSize(), CanvasHeight());
    if (!inside) fSelectedColumn = fSelectedRow = 0;
}

// Moves a bar so that the selected row (column) comes first when its cell does not lie
// wholly in view along it (the first line shown being `first`): the bar takes the count of
// shown lines before it, so a cell larger than the view shows its top left. The stored
// edges move under the header.
static bool BringIntoView(TGrid& g, fw::ScrollBar* bar, const grid::VisibleLine& shown, int64_t first,
                          int64_t selected, int64_t header, int64_t canvasSize, int64_t& low, int64_t& high) {
    if (!bar || SpanWhollyInView(BeforeView(shown, first, selected), low, high, header, canvasSize))
        return false;
    g.ShowSelection();
    bar->SetValue(static_cast<int>(shown.CountVisible(selected - 1)));
    const int64_t size = high - low;
    low = header;
    high = header + size;
    return true;
}

void TGrid::ScrollSelectionIntoView() {
    if (fSelectedRow == 0 || fSelectedColumn == 0) return;
    bool rowMoved = false, columnMoved = false;
    // The bars' changes that the host passes on wait until both bars have moved: the cell
    // is then judged in or out of view where both put it, once. A call made meanwhile (from
    // a host's handler) leaves the answer to the outermost one.
    const bool outermost = !fScrollsHeld;
    if (outermost) fScrollPending = false;
    {
        struct Hold {
            bool& held;
            const bool was;
            explicit Hold(bool& h) : held(h), was(h) { held = true; }
            ~Hold() { held = was; }
        } hold(fScrollsHeld);
        int64_t firstRow = 0, firstColumn = 0;
        TopRowLeftColumn(firstRow, firstColumn);
        rowMoved = BringIntoView(*this, fRowScrollBar, fRowVisible, firstRow, fSelectedRow,
                                 RowAxis().HeaderSize(), CanvasHeight(), fSelectionTop, fSelectionBottom);
        TopRowLeftColumn(firstRow, firstColumn);
        columnMoved =
            BringIntoView(*this, fColumnScrollBar, fColumnVisible, firstColumn, fSelectedColumn,
                          ColumnAxis().HeaderSize(), CanvasWidth(), fSelectionLeft, fSelectionRight);
    }
    if (outermost && std::exchange(fScrollPending, false)) ScrollbarXChanged();
    if (!rowMoved && !columnMoved) return;
    SetPageStep();
    Draw(true);
}

void TGrid::ScrollbarXChanged() {
    if (fInitializing) return;
    if (fScrollsHeld) {
        fScrollPending = true;
        return;
    }
    SaveSelection();
    GetSelection();
    DeselectIfOutOfView();
    SetPageStep();
    Draw(true);
    ShowSelection();
}

void TGrid::ScrollbarYChanged() {
    TGrid::ScrollbarXChanged();
}

void TGrid::SetPageStep() {
    if (!fAutosizePageStep) return;
    int64_t topRow = 0, leftColumn = 0;
    TopRowLeftColumn(topRow, leftColumn);
    if (fRowScrollBar)
        fRowScrollBar->SetPageStep(static_cast<int>(RowAxis().PageStep(topRow, fRowScrollBar->Height())));
    if (fColumnScrollBar)
        fColumnScrollBar->SetPageStep(
            static_cast<int>(ColumnAxis().PageStep(leftColumn, fColumnScrollBar->Width())));
}

void TGrid::ResizeCanvas(int64_t width, int64_t height) {
    if (!fCanvas) throw fw::NilObjectException();
    const int dw = static_cast<int>(width - fCanvas->Width()),
              dh = static_cast<int>(height - fCanvas->Height());
    fCanvas->SetBounds(fCanvas->Left(), fCanvas->Top(), static_cast<int>(width), static_cast<int>(height));
    if (fRowScrollBar)
        fRowScrollBar->SetBounds(fRowScrollBar->Left() + dw, fRowScrollBar->Top(), fRowScrollBar->Width(),
                                 static_cast<int>(height));
    if (fColumnScrollBar)
        fColumnScrollBar->SetBounds(fColumnScrollBar->Left(), fColumnScrollBar->Top() + dh,
                                    fColumnScrollBar->Width() + dw, fColumnScrollBar->Height());
    SetPicSize(fCanvas->Width(), fCanvas->Height());
    ScrollSelectionIntoView();
    SetPageStep();
    Draw(true);
    fSavedHeight = height;
    fSavedWidth = width;
}

void TGrid::SizeMinimize() {
    if (!fCanvas) throw fw::NilObjectException();
    fCanvas->SetBounds(fCanvas->Left(), fCanvas->Top(), 1, 1);
    if (fRowScrollBar) fRowScrollBar->SetBounds(1, fRowScrollBar->Top(), fRowScrollBar->Width(), 1);
    if (fColumnScrollBar)
        fColumnScrollBar->SetBounds(fColumnScrollBar->Left(), 1, 1, fColumnScrollBar->Height());
    SetPicSize(fCanvas->Width(), fCanvas->Height());
    Draw(true);
}

void TGrid::SizeRestore() {
    if (!fCanvas) throw fw::NilObjectException();
    const int w = static_cast<int>(fSavedWidth), h = static_cast<int>(fSavedHeight);
    fCanvas->SetBounds(fCanvas->Left(), fCanvas->Top(), w, h);
    if (fRowScrollBar)
        fRowScrollBar->SetBounds(fCanvas->Left() + fCanvas->Width(), fRowScrollBar->Top(),
                                 fRowScrollBar->Width(), h);
    if (fColumnScrollBar)
        fColumnScrollBar->SetBounds(fColumnScrollBar->Left(), fCanvas->Top() + fCanvas->Height(), w,
                                    fColumnScrollBar->Height());
    SetPicSize(fCanvas->Width(), fCanvas->Height());
    ScrollSelectionIntoView();
    SetPageStep();
    Draw(true);
}

bool TGrid::KeyDown(const fw::Text& key) {
    const uint32_t code = key.Asc();
    if (code == fw::Key::Return || code == fw::Key::Enter) {
        ControlChanged();
        return true;
    }
    if (code == fw::Key::Escape) {
        // Cancels the open edit: the cell keeps its value and nothing is reported.
        if (!fEditor.IsOpen()) return false;
        EndEdit();
        Draw(true);
        return true;
    }
    if (code != fw::Key::Tab && code != fw::Key::Down && code != fw::Key::Up) return false;
    if (fSelectedColumn == 0 || fSelectedRow == 0) return false;
    SaveSelection();
    ControlChanged();
    int64_t column = fSelectedColumn, row = fSelectedRow;
    const int64_t step = code == fw::Key::Up ? -1 : 1;
    if (grid::FindNextEditableCell(*this, fTabRight, step, column, row) == grid::NavigationResult::Ended)
        column = row = 0;
    fSelectedColumn = column;
    fSelectedRow = row;
    GetSelection();
    ScrollSelectionIntoView();
    Draw(true);
    ShowSelection();
    return true;
}
