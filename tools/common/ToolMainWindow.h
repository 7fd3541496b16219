#pragma once
// What the builder tools' main windows share: the project record set over the tool's
// field set and its options file, the record row of controls (RecordPopup, RecordEdit,
// DefaultCheckBox, UpRecordBtn, DownRecordBtn) with their handlers, the source folder
// and output folder choosers, "->", "Save Database", "Show Database", "Clear Record" and
// "Videos", the menu item accessors, and the opening and closing of the window. The window
// is laid out from the tool's ToolWindowLayout; a tool's window adds its own controls
// through the hooks, its handlers, its fields and its build.
#include "framework/core/Menu.h"
#include "framework/core/Window.h"
#include "framework/core/controls/BevelButton.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"
#include "kit/MainMenuAccessors.h"
#include "tools/common/ProjectRecordSet.h"
#include "tools/common/ProjectRecordsFile.h"
#include "tools/common/SharedControls.h"
#include "tools/common/ToolWindowLayout.h"

#include <memory>

namespace toolparts {
class InputHold;
}

class ToolMainWindow : public fw::Window,
                       public MainMenuAccessors<ToolMainWindow>,
                       public toolrecords::RecordControls {
  public:
    ToolMainWindow(ToolWindowLayout layout, std::vector<toolrecords::RecordField> fields, fw::Text topName,
                   std::vector<toolrecords::TopValue> topValues = {});
    ~ToolMainWindow() override;

    // The program's menu bar and the tool window's properties: the title, 788 wide and the
    // layout's height, fixed, a close button only.
    void Layout() override;
    // The shared controls with the tool's own in between, then every handler.
    void CreateControls() override;

    fw::Label* StaticText10() const { return Find<fw::Label>("StaticText10"); }
    fw::Label* Label01() const { return Find<fw::Label>("Label01"); }
    fw::Label* Label02() const { return Find<fw::Label>("Label02"); }
    fw::Label* Label03() const { return Find<fw::Label>("Label03"); }
    fw::PushButton* SelectSourceBtn() const { return Find<fw::PushButton>("SelectSourceBtn"); }
    fw::PushButton* SelectSourceBtn1() const { return Find<fw::PushButton>("SelectSourceBtn1"); }
    fw::PushButton* DatabaseBtn() const { return Find<fw::PushButton>("DatabaseBtn"); }
    fw::PushButton* SaveDatabaseBtn() const { return Find<fw::PushButton>("SaveDatabaseBtn"); }
    fw::PushButton* ClearRecordBtn() const { return Find<fw::PushButton>("ClearRecordBtn"); }
    fw::Label* GotoBuild() const { return Find<fw::Label>("GotoBuild"); }
    fw::PushButton* VideosBtn() const { return Find<fw::PushButton>("VideosBtn"); }
    fw::PopupMenu* RecordPopup() const { return Find<fw::PopupMenu>("RecordPopup"); }
    fw::TextField* RecordEdit() const { return Find<fw::TextField>("RecordEdit"); }
    fw::CheckBox* DefaultCheckBox() const { return Find<fw::CheckBox>("DefaultCheckBox"); }
    fw::TextField* SourceFolderEdit() const { return Find<fw::TextField>("SourceFolderEdit"); }
    fw::TextField* OutputFolderEdit() const { return Find<fw::TextField>("OutputFolderEdit"); }
    fw::PushButton* BuildBtn() const { return Find<fw::PushButton>("BuildBtn"); }
    fw::BevelButton* DownRecordBtn() const { return Find<fw::BevelButton>("DownRecordBtn"); }
    fw::BevelButton* UpRecordBtn() const { return Find<fw::BevelButton>("UpRecordBtn"); }

    void RecordPopup_Change(fw::PopupMenu& popup);
    void RecordEdit_TextChange(fw::TextField& field);
    void SelectSourceBtn_Action(fw::PushButton& button);
    // The output folder's chooser.
    void SelectSourceBtn1_Action(fw::PushButton& button);
    // "->": opens the folder named in the output folder field.
    bool GotoBuild_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    void DatabaseBtn_Action(fw::PushButton& button);
    void SaveDatabaseBtn_Action(fw::PushButton& button);
    void DownRecordBtn_Action(fw::BevelButton& button);
    void UpRecordBtn_Action(fw::BevelButton& button);
    void ClearRecordBtn_Action(fw::PushButton& button);
    void VideosBtn_Action(fw::PushButton& button);
    // The tool's build.
    virtual void BuildBtn_Action(fw::PushButton& button) = 0;

    // InitOptions, ReadOptions, DefaultFirstRecord, EnableBtns.
    void Event_Open() override;
    // Saves the shown record, writes the options file and quits. When the file could not be
    // written, or another copy's changes conflict with this one's, the user is asked and may
    // stay: the window then refuses to close.
    bool Event_CancelClose() override;

    void LoadRecord() { records_.LoadRecord(); }
    void SaveRecord() { records_.SaveRecord(); }
    // Writes the options file; a write that fails is said in a message (false), and one that
    // meets conflicts with another copy's save asks whose version they take.
    bool WriteOptions();
    void ReadOptions() { file_.ReadOptions(); }
    void InitOptions() { records_.InitOptions(); }
    void DefaultFirstRecord() { records_.DefaultFirstRecord(); }
    void RenameRecord() { records_.RenameRecord(); }
    void EnableBtns() { records_.EnableBtns(); }
    void UpRecordBtnClick() { records_.UpRecordBtnClick(); }
    void DownRecordBtnClick() { records_.DownRecordBtnClick(); }
    void CopyRecord(int64_t from, int64_t to) { records_.CopyRecord(from, to); }
    void ClearRecord() { records_.ClearRecord(); }

    toolrecords::ProjectRecordSet& Records() { return records_; }
    toolrecords::ProjectRecordsFile& OptionsFile() { return file_; }

    // The arrow pictures from the program's resources, kept once loaded.
    static fw::PicturePtr tooluparrowon();
    static fw::PicturePtr tooldownarrowon();

    // Record controls (the record set's view of this window).
    int64_t RowCount() const override;
    fw::Text RowText(int64_t row) const override;
    void AddRow(const fw::Text& text) override;
    void InsertRow(int64_t row, const fw::Text& text) override;
    void RemoveRow(int64_t row) override;
    void DeleteAllRows() override;
    int64_t ListIndex() const override;
    void SetListIndex(int64_t row) override;
    fw::Text NameText() const override;
    void SetNameText(const fw::Text& text) override;
    bool DefaultChecked() const override;
    void SetDefaultChecked(bool checked) override;
    void EnableMoveButtons(bool up, bool down) override;

  protected:
    // Where the tool's own controls go in among the shared ones.
    virtual tooldesign::ToolControlHooks ToolControls() = 0;
    // The tool's own controls get their handlers.
    virtual void BindToolHandlers() {}
    // The window of class W that the program keeps, made (and opened) on the first call.
    template <class W> static std::shared_ptr<W> SharedWindow() {
        static std::shared_ptr<W> window;
        if (!window) {
            window = std::make_shared<W>();
            window->Build();
        }
        return window;
    }
    // Runs a build with "Build" disabled: the shown record is saved first (BuildAfterSave:
    // stored, readied by ReadyForBuild, the options file written), then build runs on the record
    // as saved, under the application's wait cursor; a save the user cancels builds nothing. The cursor is
    // cleared and "Build" enabled again afterwards, also when the work raised an error. A quit or close asked
    // while the build waits (for zip) is carried out once the build has ended.
    void RunBuild(const std::function<void(int64_t record)>& build);
    // What the tool does to the record shown before that save (Sarnfold draws its run folder).
    virtual void ReadyForBuild(int64_t) {}
    // Whether a quit or close was asked while the build waits: a build that can stop ends then.
    bool CloseAsked() const { return closeAsked_; }
    // Waits while the window keeps drawing (no longer than that once the program quits).
    // Until the save or build that waits ends, the window takes no input at all (InputHold), so
    // that what it saves or builds is the record it was asked for and no box opens to hold the
    // wait past its bound.
    void WaitDrawing(int milliseconds);

  private:
    // The shared controls up to "Clear Record" with the tool's own in between, then "->",
    // "Videos" and the tool's last controls.
    void _CreateControls0();
    void _CreateControls1();
    // The record row, the source folder row and the common buttons get their handlers.
    void BindSharedHandlers();
    // WriteOptions; when quitting, a failure asks whether to quit all the same (true to quit).
    // cancelled, when given, is set when the user chose "Cancel" on the conflict box.
    bool SaveOptions(bool quitting, bool* cancelled = nullptr);
    // The Record menu's items: move the record up and down, open the output folder.
    void BindRecordMenu();

    // Marks the window saving or building while it lives; the last to end lets the controls
    // take input again.
    class Busy {
      public:
        Busy(ToolMainWindow& window, bool& flag);
        ~Busy();

      private:
        ToolMainWindow& window_;
        bool& flag_;
    };

    ToolWindowLayout layout_;
    tooldesign::ToolControlHooks hooks_;
    toolrecords::ProjectRecordSet records_;
    toolrecords::ProjectRecordsFile file_;
    bool closed_ = false;
    bool saving_ = false;     // a save is under way (it may wait for the options folder's lock)
    bool building_ = false;   // a build is under way (it may wait for the lock or for zip)
    bool closeAsked_ = false; // a quit or close came while the build waited
    std::unique_ptr<toolparts::InputHold> hold_;
};
