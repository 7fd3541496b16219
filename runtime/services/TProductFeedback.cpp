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

namespace {

const fw::Text kTitle("Product Feedback");
const fw::Text kSent("Feedback Sent to Vendor");
const fw::Text kFailed("Feedback Submission Failed");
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
    Add<fw::PushButton>("CancelBtn",
                        {.rect = fw::RectControl::Design::At(428, 360, 70, 30, 1), .caption = "Cancel"})
        .Action = [this](fw::PushButton& b) { CancelBtn_Action(b); };
    // The grid takes no focus itself: its cell editor does.
    Add<ZuGrid>("MyZuGrid", {.rect = fw::RectControl::Design::At(20, 20, 560, 99, 2), .acceptFocus = false})
        .AccessibleName = "Fields";
    fw::TextArea::Design text;
    text.rect = fw::RectControl::Design::At(20, 131, 560, 217, 3);
    text.scrollbarVertical = true;
    text.scrollbarHorizontal = false;
    // Return types a line break in the free text; elsewhere it presses OK.
    // No label names the grid or the free text: a screen reader says what they hold.
    Add<fw::TextArea>("FeedbackEdit", text).AccessibleName = "Feedback";
    // The grid's cell editor: hidden until the grid places it over a cell.
    fw::TextField::Design editor;
    editor.rect = fw::RectControl::Design::At(10, 51, 80, 22, 4);
    editor.rect.visible = false;
    // The grid puts this editor over a cell; a screen reader calls it the value it edits.
    auto& field = Add<fw::TextField>("MyEditField", editor);
    field.AccessibleName = "Value";
    field.KeyDown = [this](fw::RectControl&, const fw::Text& key) { return MyEditField_KeyDown(key); };
}

void TProductFeedback::OKBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("OKBtn");
    Hide();
}

void TProductFeedback::CancelBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("CancelBtn");
    Hide();
}

bool TProductFeedback::MyEditField_KeyDown(const fw::Text& key) {
    const int top = MyEditField().Top();
    const bool used = MyZuGrid().KeyDown(key);
    // The editor is the keyboard's only way to the values, so it never leaves the grid: Up
    // from the first value keeps it there. Tab from the last wraps it round to the first, and
    // the keyboard leaves the grid for OK, as Tab leaves any other control.
    if (used && !MyEditField().Visible()) MyZuGrid().SetSelectionColumnRow(2, 1);
    if (used && key.Asc() == fw::Key::Tab && MyEditField().Top() <= top) OKBtn().SetFocus();
    return used;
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
