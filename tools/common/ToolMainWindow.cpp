/*
 * Implements the shared main window. The constructor ties the record set and the options file to
 * the window, CreateControls builds the shared controls around the tool's hooks and then binds the
 * handlers, and Event_Open reads the options file into the record popup. Saving and building each
 * set a flag through Busy; while either flag is set, the shared push buttons beep instead of
 * acting. Waits for a lock go through WaitDrawing, which keeps the event loop running under an
 * InputHold. A close saves the shown record and writes the file, and a close that comes during a
 * build waits until RunBuild ends.
 */
#include "tools/common/ToolMainWindow.h"

#include "framework/core/Application.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Picture.h"
#include "framework/core/System.h"
#include "kit/MainMenuBar.h"
#include "tools/common/BuildStart.h"
#include "tools/common/InputHold.h"
#include "tools/common/SaveFailure.h"
#include "tools/common/ToolHandlers.h"
#include "tools/common/ToolMessage.h"

#include <chrono>
#include <thread>

// records_ must be built before file_, because file_ takes a reference to it; the class declares
// them in that order, so the member order must not change.
ToolMainWindow::ToolMainWindow(ToolWindowLayout layout, std::vector<toolrecords::RecordField> fields,
                               fw::Text topName, std::vector<toolrecords::TopValue> topValues)
    : layout_(std::move(layout)), records_(std::move(fields), *this),
      file_(std::move(topName), records_, *this, std::move(topValues)) {
    // While a save waits for another program's lock, the window keeps drawing.
    file_.SetLockWait([this](int milliseconds) { WaitDrawing(milliseconds); });
}

ToolMainWindow::~ToolMainWindow() = default;

void ToolMainWindow::WaitDrawing(int milliseconds) {
    // Once a quit is requested, the wait is a plain sleep on this thread; otherwise the event loop
    // runs until a timer set for the given milliseconds flips the flag, so the window keeps
    // drawing.
    if (fw::QuitRequested()) return std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    // The hold is made on the first wait of a busy spell and reused by later waits; Busy's
    // destructor drops it.
    if (!hold_) hold_ = std::make_unique<toolparts::InputHold>(*this);
    // The flag is held by a shared pointer, so the timer's callback never points at a dead local.
    auto done = std::make_shared<bool>(false);
    fw::RunLater(milliseconds, [done] { *done = true; });
    fw::RunLoopUntil([done] { return *done; });
}

ToolMainWindow::Busy::Busy(ToolMainWindow& window, bool& flag) : window_(window), flag_(flag) {
    // The flag stays set for as long as this object lives.
    flag_ = true;
}

ToolMainWindow::Busy::~Busy() {
    // Clears only its own flag. The hold is dropped only when the other flag is clear too, so a
    // save nested inside a build keeps input held until the build ends.
    flag_ = false;
    if (!window_.saving_ && !window_.building_) window_.hold_.reset();
}

fw::PicturePtr ToolMainWindow::tooluparrowon() {
    return fw::Picture::FromResource("tooluparrowon.png");
}
fw::PicturePtr ToolMainWindow::tooldownarrowon() {
    return fw::Picture::FromResource("tooldownarrowon.png");
}

void ToolMainWindow::Layout() {
    // The window shares the program's menu bar. The width is fixed at 788; only the height and the
    // title come from the layout.
    SetMenuBar(MainMenuBar::Shared());
    fw::Window::Design design;
    design.width = 788, design.height = layout_.height, design.title = layout_.title;
    design.minimizeBox = false, design.maximizeBox = false, design.fullScreenButton = false;
    design.resizable = false;
    ApplyDesign(design);
}

void ToolMainWindow::CreateControls() {
    // The hooks are fetched from the tool before any control exists, because both creation passes
    // read them. Handlers are bound only after every control has been created, because binding
    // looks each control up by name.
    hooks_ = ToolControls();
    _CreateControls0();
    _CreateControls1();
    BindSharedHandlers();
    BindToolHandlers();
}

void ToolMainWindow::_CreateControls0() {
    tooldesign::AddRecordAndPathControls(*this, layout_, {tooluparrowon(), tooldownarrowon()}, hooks_);
}

void ToolMainWindow::_CreateControls1() {
    tooldesign::AddLinkControls(*this, layout_, hooks_);
}

void ToolMainWindow::BindSharedHandlers() {
    // The record row's handlers are bound directly, so the saving and building guard below does
    // not apply to them.
    RecordPopup()->Change = [this](fw::PopupMenu& p) { RecordPopup_Change(p); };
    RecordEdit()->TextChange = [this](fw::TextField& f) { RecordEdit_TextChange(f); };
    DownRecordBtn()->Action = [this](fw::BevelButton& b) { DownRecordBtn_Action(b); };
    UpRecordBtn()->Action = [this](fw::BevelButton& b) { UpRecordBtn_Action(b); };
    // Each push button's control name, paired with its handler member; every one gets the same
    // guard below.
    const struct {
        const char* name;
        void (ToolMainWindow::*handler)(fw::PushButton&);
    } buttons[] = {
        {"SelectSourceBtn", &ToolMainWindow::SelectSourceBtn_Action},
        {"SelectSourceBtn1", &ToolMainWindow::SelectSourceBtn1_Action},
        {"DatabaseBtn", &ToolMainWindow::DatabaseBtn_Action},
        {"SaveDatabaseBtn", &ToolMainWindow::SaveDatabaseBtn_Action},
        {"ClearRecordBtn", &ToolMainWindow::ClearRecordBtn_Action},
        {"VideosBtn", &ToolMainWindow::VideosBtn_Action},
        {"BuildBtn", &ToolMainWindow::BuildBtn_Action},
    };
    Find<fw::Label>("GotoBuild")->MouseDown = [this](fw::RectControl& c, int x, int y) {
        return GotoBuild_MouseDown(c, x, y);
    };
    for (const auto& b : buttons) {
        // The member pointer is copied so the lambda captures it by value rather than through the
        // loop's reference.
        auto handler = b.handler;
        Find<fw::PushButton>(b.name)->Action = [this, handler](fw::PushButton& button) {
            // While a save or a build waits, nothing else saves or builds.
            if (saving_ || building_) return fw::Beep();
            (this->*handler)(button);
        };
    }
    BindRecordMenu();
}

void ToolMainWindow::BindRecordMenu() {
    // Moving follows the arrow buttons: enabled as they are, pressing them as a click does.
    const struct {
        const char* item;
        fw::BevelButton* (ToolMainWindow::*button)() const;
    } moves[] = {{"RecordMoveUp", &ToolMainWindow::UpRecordBtn},
                 {"RecordMoveDown", &ToolMainWindow::DownRecordBtn}};
    for (const auto& move : moves) {
        fw::MenuItemPtr item = MenuEntry(move.item);
        // A menu item that the menu bar lacks is skipped.
        if (!item) continue;
        // Auto-enabling is off, so EnableMoveButtons alone sets the item's state, which mirrors
        // the arrow button's.
        item->AutoEnable = false;
        auto button = move.button;
        item->Action = [this, button](fw::MenuItem&) {
            fw::BevelButton* b = (this->*button)();
            // A missing or disabled button makes the item do nothing, but the action still returns
            // true.
            if (b && b->Enabled()) b->Push();
            return true;
        };
    }
    if (fw::MenuItemPtr open = MenuEntry("RecordOpenOutput"))
        open->Action = [this](fw::MenuItem&) {
            // Opening the output folder reuses the "->" label's handler, which ignores the
            // coordinates.
            GotoBuild_MouseDown(*GotoBuild(), 0, 0);
            return true;
        };
}

void ToolMainWindow::RecordPopup_Change(fw::PopupMenu&) {
    // Does nothing while the record set has fCtrlEnabled cleared. Otherwise the record is saved
    // before the load, so the edits on screen are stored before they are replaced.
    if (!records_.fCtrlEnabled) return;
    SaveRecord();
    LoadRecord();
    EnableBtns();
}

void ToolMainWindow::RecordEdit_TextChange(fw::TextField&) {
    // Each change of the name field's text renames the record.
    RenameRecord();
}

void ToolMainWindow::SelectSourceBtn_Action(fw::PushButton&) {
    toolhandlers::ChooseFolderInto(*SourceFolderEdit());
}

void ToolMainWindow::SelectSourceBtn1_Action(fw::PushButton&) {
    toolhandlers::ChooseFolderInto(*OutputFolderEdit());
}

bool ToolMainWindow::GotoBuild_MouseDown(fw::RectControl&, int64_t, int64_t) {
    // The path is handed over exactly as typed; an empty field opens nothing.
    toolhandlers::OpenFolder(OutputFolderEdit()->GetText());
    return false;
}

void ToolMainWindow::DatabaseBtn_Action(fw::PushButton&) {
    toolhandlers::ShowDatabaseFolder();
}

void ToolMainWindow::SaveDatabaseBtn_Action(fw::PushButton&) {
    // The shown record is stored into the set first, so the written file includes edits that were
    // not yet saved.
    SaveRecord();
    WriteOptions();
}

void ToolMainWindow::DownRecordBtn_Action(fw::BevelButton&) {
    DownRecordBtnClick();
}
void ToolMainWindow::UpRecordBtn_Action(fw::BevelButton&) {
    UpRecordBtnClick();
}
void ToolMainWindow::ClearRecordBtn_Action(fw::PushButton&) {
    ClearRecord();
}
void ToolMainWindow::VideosBtn_Action(fw::PushButton&) {
    toolhandlers::OpenVideosPage();
}

void ToolMainWindow::Event_Open() {
    // The record set is initialised before the file is read into it. A non-empty notice from the
    // read is shown before the first record is chosen and the buttons are set.
    InitOptions();
    ReadOptions();
    const fw::Text notice = file_.NotReadWholeNotice();
    if (!notice.IsEmpty()) ViewConst::ToolMessage(notice);
    DefaultFirstRecord();
    EnableBtns();
}

bool ToolMainWindow::WriteOptions() {
    // An explicit save is never a quit, so a failure only shows a message.
    return SaveOptions(false);
}

bool ToolMainWindow::SaveOptions(bool quitting, bool* cancelled) {
    // WaitDrawing runs the event loop, so a second save can be asked for while one waits for a
    // lock; that second save beeps and returns false.
    if (saving_) {
        fw::Beep();
        return false;
    }
    const Busy saving(*this, saving_);
    // The first attempt refuses to overwrite conflicting changes. A write rejected with conflicts
    // is retried with the user's choice; one rejected without conflicts is a plain failure.
    toolrecords::ConflictChoice choice = toolrecords::ConflictChoice::Refuse;
    while (!file_.WriteOptions(choice)) {
        if (file_.Conflicts().empty()) {
            // When quitting, the failure box decides the result: true means quit anyway.
            if (quitting) return toolrecords::QuitAfterSaveFailure(file_.WritePath(), file_.WriteError());
            toolrecords::ShowSaveFailure(file_.WritePath(), file_.WriteError());
            return false;
        }
        // Asked again when another save came in meanwhile.
        choice = toolrecords::AskAboutConflicts(file_.WritePath(), file_.Conflicts(), quitting);
        // Refuse is reported through cancelled, so RunBuild builds nothing instead of treating it
        // as a failure.
        if (choice == toolrecords::ConflictChoice::Refuse) {
            if (cancelled) *cancelled = true;
            return false;
        }
    }
    // Even a successful write may carry a notice for the user.
    if (!file_.WriteNotice().IsEmpty()) ViewConst::ToolMessage(file_.WriteNotice());
    return true;
}

// Returning true keeps the window open; returning false lets it close.
bool ToolMainWindow::Event_CancelClose() {
    // A save or a build that waits keeps the window open; quitting closes the window
    // again: the records are written once.
    if (saving_ || building_) {
        // A build waiting for zip ends it at its next look, and the window then closes.
        if (building_ && !saving_)
            closeAsked_ = true;
        else
            fw::Beep();
        return true;
    }
    // A failed or declined save returns true and leaves closed_ unset, so the next close tries to
    // save again.
    if (!closed_) {
        SaveRecord();
        if (!SaveOptions(true)) return true;
        closed_ = true;
    }
    // The close goes ahead only after the application has been asked to quit with code 0.
    if (auto* app = fw::Application::Current()) app->Quit(0);
    return false;
}

void ToolMainWindow::RunBuild(const std::function<void(int64_t record)>& build) {
    // Restore is declared before Busy, so on leaving (also through an exception) Busy clears
    // building_ first. Restore then resets the cursor and enables Build again.
    struct Restore {
        ToolMainWindow& window;
        // Set only once the build itself starts, so a save that is cancelled or fails leaves the
        // cursor alone.
        bool cursor = false;
        ~Restore() {
            if (cursor) fw::SetMouseCursor(fw::Cursor::Default);
            window.BuildBtn()->SetEnabled(true);
        }
    } restore{*this};
    const Busy building(*this, building_);
    // Disabled in addition to the guard on the button's handler.
    BuildBtn()->SetEnabled(false);
    toolparts::BuildAfterSave(
        records_, [this](int64_t n) { ReadyForBuild(n); },
        [this] {
            bool cancelled = false;
            // Maps SaveOptions's result onto the three outcomes: Saved; Cancelled when the
            // conflict box was refused; Failed otherwise.
            if (SaveOptions(false, &cancelled)) return toolparts::SaveOutcome::Saved;
            return cancelled ? toolparts::SaveOutcome::Cancelled : toolparts::SaveOutcome::Failed;
        },
        [&restore, &build](int64_t record) {
            fw::SetMouseCursor(fw::Cursor::Wait);
            restore.cursor = true;
            build(record);
        });
    // Event_CancelClose sets closeAsked_ when a close comes in while only the build is under way.
    if (!closeAsked_) return;
    closeAsked_ = false;
    // Once the build has unwound, the quit goes on as the user asked for it.
    fw::RunSoon([] {
        if (auto* app = fw::Application::Current()) app->QuitFromUser();
    });
}

// The record set's view of the window maps onto the popup, the name field and the default check
// box. Row numbers are narrowed from int64_t to int for the popup.
int64_t ToolMainWindow::RowCount() const {
    return RecordPopup()->ListCount();
}
fw::Text ToolMainWindow::RowText(int64_t row) const {
    return RecordPopup()->List(static_cast<int>(row));
}
void ToolMainWindow::AddRow(const fw::Text& text) {
    RecordPopup()->AddRow(text);
}
void ToolMainWindow::InsertRow(int64_t row, const fw::Text& text) {
    RecordPopup()->InsertRow(static_cast<int>(row), text);
}
void ToolMainWindow::RemoveRow(int64_t row) {
    RecordPopup()->RemoveRow(static_cast<int>(row));
}
void ToolMainWindow::DeleteAllRows() {
    RecordPopup()->DeleteAllRows();
}
int64_t ToolMainWindow::ListIndex() const {
    return RecordPopup()->ListIndex();
}
void ToolMainWindow::SetListIndex(int64_t row) {
    RecordPopup()->SetListIndex(static_cast<int>(row));
}
fw::Text ToolMainWindow::NameText() const {
    return RecordEdit()->GetText();
}
void ToolMainWindow::SetNameText(const fw::Text& text) {
    RecordEdit()->SetText(text);
}
bool ToolMainWindow::DefaultChecked() const {
    return DefaultCheckBox()->Value();
}
void ToolMainWindow::SetDefaultChecked(bool checked) {
    DefaultCheckBox()->SetValue(checked);
}
// The menu items have auto-enable turned off, so they are set here to match the arrow buttons.
void ToolMainWindow::EnableMoveButtons(bool up, bool down) {
    UpRecordBtn()->SetEnabled(up);
    DownRecordBtn()->SetEnabled(down);
    if (fw::MenuItemPtr item = MenuEntry("RecordMoveUp")) item->Enabled = up;
    if (fw::MenuItemPtr item = MenuEntry("RecordMoveDown")) item->Enabled = down;
}
