#include "runtime/services/TProductFeedback.h"

#include "framework/core/FolderItem.h"
#include "framework/core/Keyboard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/System.h"
#include "framework/core/Thread.h"
#include "kit/KitHttp.h"
#include "kit/KitModal.h"
#include "runtime/services/FeedbackPost.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/WebPageUrl.h"

#include <algorithm>

namespace {

const fw::Text kTitle("Product Feedback");
const fw::Text kSent("Feedback Sent to Vendor");
const fw::Text kFailed("Feedback Submission Failed");
// What a screen reader calls the editor over a value whose field has no name.
const fw::Text kValue("Value");
constexpr int64_t kPostTimeoutSeconds = 20;

// Grid set-up: two columns, the names 200 pixels wide and the values 360.
constexpr int64_t kColumns = 2;
constexpr int64_t kNameWidth = 200;
constexpr int64_t kValueWidth = 360;
constexpr int64_t kRowHeight = 24;
constexpr int64_t kTextCell = 0;
constexpr int64_t kEditCell = 1;
// Vertical spacing of the stacked controls, and the window's margin below the buttons.
constexpr int kGap = 12;
constexpr int kBottomMargin = 40;
// The value editors' tab indexes: the first value's after the free text's.
constexpr int kFirstEditorTab = 3;

// The name of a value's editor: the first value's is the designed one, each other value's is
// made when the value is first reached.
fw::Text EditorName(int64_t row) {
    return row == 1 ? fw::Text("MyEditField") : fw::Text("ValueEdit") + fw::Str(row);
}

int EditorTabIndex(int64_t row) {
    return static_cast<int>(kFirstEditorTab + row);
}

} // namespace

std::shared_ptr<TProductFeedback> TProductFeedback::Create() {
    auto form = std::make_shared<TProductFeedback>();
    form->Build();
    return form;
}

void TProductFeedback::Layout() {
    ApplyDesign({.width = 600,
                 .height = 400,
                 .title = kTitle,
                 .kind = Kind::MovableModal,
                 .closeBox = false,
                 .minimizeBox = false,
                 .maximizeBox = false,
                 .fullScreenButton = false,
                 .resizable = false});
}

void TProductFeedback::CreateControls() {
    CreateControls0();
}

void TProductFeedback::CreateControls0() {
    Add<fw::PushButton>(
        "OKBtn",
        {.rect = fw::RectControl::Design::At(510, 360, 70, 30, 0), .caption = "OK", .isDefault = true})
        .Action = [this](fw::PushButton& b) { OKBtn_Action(b); };
    // Shift+Tab from OK, the first stop, goes round to the last value.
    OKBtn().KeyDown = [this](fw::RectControl&, const fw::Text& key) {
        return key.Asc() == fw::Key::Tab && fw::ShiftKeyDown() && EnterValues(fValueRows);
    };
    // Escape closes the form as Cancel does: nothing is posted.
    Add<fw::PushButton>(
        "CancelBtn",
        {.rect = fw::RectControl::Design::At(428, 360, 70, 30, 1), .caption = "Cancel", .isCancel = true})
        .Action = [this](fw::PushButton& b) { CancelBtn_Action(b); };
    // The grid takes no focus itself: its cell editor does.
    auto& grid = Add<ZuGrid>("MyZuGrid",
                             {.rect = fw::RectControl::Design::At(20, 20, 560, 99, 2), .acceptFocus = false});
    grid.AccessibleName = "Fields";
    // A click on a field's name selects a cell with no editor, which would leave the form
    // without the keyboard: the editor opens over that field's value instead.
    grid.CellClick = grid.CellDoubleClick = [this](ZuGrid&, int64_t, int64_t row) {
        if (!MyEditField().Visible()) EnterValues(std::max<int64_t>(1, row));
    };
    // A press on another value's cell gives the grid that value's editor before it opens one
    // there, as Tab does.
    grid.MouseClick = [this](ZuGrid&, int64_t x, int64_t y) { PressInValues(x, y); };
    fw::TextArea::Design text;
    text.rect = fw::RectControl::Design::At(20, 131, 560, 217, 3);
    text.scrollbarVertical = true;
    text.scrollbarHorizontal = false;
    // Return types a line break in the free text; elsewhere it presses OK.
    // No label names the grid or the free text: a screen reader says what they hold.
    auto& feedback = Add<fw::TextArea>("FeedbackEdit", text);
    feedback.AccessibleName = "Feedback";
    // Tab from the free text goes on to the first value.
    feedback.KeyDown = [this](fw::RectControl&, const fw::Text& key) {
        return key.Asc() == fw::Key::Tab && !fw::ShiftKeyDown() && EnterValues(1);
    };
    fEditor = &AddEditor(EditorName(1), EditorTabIndex(1));
}

fw::TextField& TProductFeedback::AddEditor(const fw::Text& name, int tabIndex) {
    // The grid's cell editor: hidden until the grid places it over a cell.
    fw::TextField::Design editor;
    editor.rect = fw::RectControl::Design::At(10, 51, 80, 22, tabIndex);
    editor.rect.visible = false;
    // The grid puts this editor over a cell; a screen reader calls it by the field whose
    // value it edits, named as it takes the keyboard, so that it is said with the value.
    auto& field = Add<fw::TextField>(name, editor);
    field.AccessibleName = kValue;
    field.KeyDown = [this](fw::RectControl&, const fw::Text& key) { return MyEditField_KeyDown(key); };
    field.GotFocus = [this](fw::RectControl&) { NameEditor(); };
    return field;
}

void TProductFeedback::OKBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("OKBtn");
    Hide();
}

void TProductFeedback::CancelBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("CancelBtn");
    Hide();
}

// The values take one Tab stop each: Tab and Return go down them and on to OK after the last,
// Shift+Tab goes up them and back to the free text before the first. The editor is the
// keyboard's only way to the values, so it never leaves the grid: whenever the keyboard
// leaves the values it stays open over the one it was on.
bool TProductFeedback::MyEditField_KeyDown(const fw::Text& key) {
    ZuGrid& grid = MyZuGrid();
    const uint32_t code = key.Asc();
    const int64_t row = grid.SelectedRow();
    if (code == fw::Key::Tab || code == fw::Key::Up || code == fw::Key::Down) {
        MoveInValues(code, row);
        return true;
    }
    // Escape with nothing typed closes the form, as Cancel; with a value typed it only
    // takes the typing back.
    if (code == fw::Key::Escape && MyEditField().GetText() == grid.CellValue(2, row)) return false;
    if (!grid.KeyDown(key)) return false;
    if (code == fw::Key::Return || code == fw::Key::Enter) {
        // The grid stored the value and closed the editor.
        if (row >= 1 && row < fValueRows) return EnterValues(row + 1);
        LeaveValues(OKBtn());
        return true;
    }
    // Escape leaves no editor: it opens again.
    if (!MyEditField().Visible()) EnterValues(std::max<int64_t>(1, grid.SelectedRow()));
    return true;
}

// Down and Up stop at the last and the first value (the grid would wrap round); Tab and
// Shift+Tab go on past them to OK and to the free text.
void TProductFeedback::MoveInValues(uint32_t code, int64_t row) {
    if (code != fw::Key::Tab)
        EnterValues(std::clamp<int64_t>(row + (code == fw::Key::Down ? 1 : -1), 1, fValueRows));
    else if (fw::ShiftKeyDown()) {
        if (!EnterValues(row - 1)) LeaveValues(FeedbackEdit());
    } else if (!EnterValues(row + 1))
        LeaveValues(OKBtn());
}

bool TProductFeedback::EnterValues(int64_t row) {
    if (row < 1 || row > fValueRows) return false;
    ZuGrid& grid = MyZuGrid();
    if (grid.SelectedColumn() != 2 || grid.SelectedRow() != row) {
        UseEditorOf(row);
        grid.SetSelectionColumnRow(2, row);
    } else if (!MyEditField().Visible())
        grid.ShowSelection();
    MyEditField().SetFocus();
    return true;
}

void TProductFeedback::PressInValues(int64_t x, int64_t y) {
    ZuGrid& grid = MyZuGrid();
    int64_t column = 0, row = 0;
    grid.CellAt(x, y, column, row);
    const bool anotherValue = grid.SelectedColumn() != 2 || grid.SelectedRow() != row;
    if (column == 2 && row >= 1 && row <= fValueRows && anotherValue) UseEditorOf(row);
}

fw::TextField& TProductFeedback::MyEditField() const {
    return *fEditor;
}

void TProductFeedback::UseEditorOf(int64_t row) {
    const fw::Text name = EditorName(row);
    auto* editor = Find<fw::TextField>(name);
    if (!editor) editor = &AddEditor(name, EditorTabIndex(row));
    if (editor == &MyEditField()) return;
    fEditor = editor;
    MyZuGrid().SetEditField(*editor);
}

void TProductFeedback::LeaveValues(fw::RectControl& to) {
    ZuGrid& grid = MyZuGrid();
    grid.SaveSelection();
    grid.ShowSelection();
    to.SetFocus();
}

void TProductFeedback::NameEditor() {
    const int64_t row = MyZuGrid().SelectedRow();
    const fw::Text name = row >= 1 && row <= fValueRows ? MyZuGrid().CellValue(1, row) : fw::Text();
    MyEditField().SetAccessibleName(name.Trim().IsEmpty() ? kValue : name);
}

void TProductFeedback::Load(const fw::Text& settings, const fw::Text& sn) {
    SetTitle(kTitle);
    const fw::Text separator(";");
    const fw::Text action = settings.NthField(separator, 1);
    const fw::Text url = settings.NthField(separator, 2);
    const fw::Text email = settings.NthField(separator, 3);
    const fw::Text fieldNames = settings.NthField(separator, 4);

    if (action.EqualsIgnoreCase(fw::Text("Webpage"))) {
        // Only web pages go to the browser; any other address opens nothing.
        if (WebPageUrl::IsWebPage(url)) fw::ShowURL(url);
        Close();
        return;
    }
    if (action.EqualsIgnoreCase(fw::Text("None"))) return;

    const int64_t rows = fieldNames.IsEmpty() ? 0 : fieldNames.CountFields(fw::Text(","));
    fValueRows = rows;
    if (rows >= 1) SetUpGrid(fieldNames, rows);
    LayOut(rows);
    // The grid takes no focus itself: the editor over the first value puts the values in the
    // Tab order, after the free text. OK keeps the focus, as the default button of the form.
    if (rows >= 1) {
        MyZuGrid().Draw();
        MyZuGrid().SetSelectionColumnRow(2, 1);
        OKBtn().SetFocus();
    }

    // Without a display the form cannot be shown: it ends as if cancelled instead of
    // waiting for ever.
    if (!fw::DisplayAvailable()) return;
    ViewConst::DoShowModal(*this);
    if (!fBtnName.EqualsIgnoreCase(fw::Text("OKBtn"))) return;
    Post(url, action, email, sn, rows);
}

void TProductFeedback::SetUpGrid(const fw::Text& fieldNames, int64_t rows) {
    ZuGrid& grid = MyZuGrid();
    grid.Init(nullptr, nullptr, kColumns, rows, true, kNameWidth, kRowHeight, &MyEditField(), nullptr,
              nullptr);
    grid.SetDefaultColumnType(1, kTextCell);
    grid.SetDefaultColumnType(2, kEditCell);
    grid.fGrid->SetDefaults(1, 1);
    grid.SetColumnWidth(2, kValueWidth);
    for (int64_t row = 1; row <= rows; ++row) {
        grid.SetCellValue(1, row, fieldNames.NthField(fw::Text(","), row));
        fw::YieldToNextThread();
    }
}

void TProductFeedback::LayOut(int64_t rows) {
    ZuGrid& grid = MyZuGrid();
    fw::TextArea& text = FeedbackEdit();
    const int gridHeight = rows >= 1 ? static_cast<int>(kRowHeight * rows) : 0;
    grid.SetHeight(gridHeight);
    text.SetTop(rows >= 1 ? grid.Top() + gridHeight + kGap : grid.Top());
    CancelBtn().SetTop(text.Top() + text.Height() + kGap);
    OKBtn().SetTop(CancelBtn().Top());
    SetSize(Width(), CancelBtn().Top() + kBottomMargin);
}

fw::Text TProductFeedback::FieldValues(int64_t rows) {
    ZuGrid& grid = MyZuGrid();
    fw::Text values;
    for (int64_t row = 1; row <= rows; ++row) {
        if (!values.IsEmpty()) values += fw::Text("|");
        values += grid.CellValue(1, row) + fw::Text("!") + grid.CellValue(2, row);
    }
    return values;
}

void TProductFeedback::Post(const fw::Text& url, const fw::Text& action, const fw::Text& email,
                            const fw::Text& sn, int64_t rows) {
    // The value still being typed in a cell counts.
    MyZuGrid().SaveSelection();
    const fw::Text body = FeedbackPost::Body(action, email, FieldValues(rows),
                                             FeedbackPost::OneLine(FeedbackEdit().GetText()), sn);
    const fw::Text reply = GlobalsZu::HttpPost(url, body, kPostTimeoutSeconds, ReplyLimits::kShort);
    fw::MsgBox(reply == fw::Text("SUCCESS") ? kSent : kFailed);
}
