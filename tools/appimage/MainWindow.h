#pragma once
// Galdeck's main window: the record row, the seven fields of the record shown with their
// pickers and "?" help labels, the build steps, the code-sign box, the shared appimagetool
// path, and the button row.
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/RadioButton.h"
#include "tools/appimage/AppImageProject.h"
#include "tools/common/ToolMainWindow.h"

#include <memory>

class MainWindow : public ToolMainWindow {
  public:
    MainWindow();
    // The program's one main window, made (and opened) on the first call.
    static std::shared_ptr<MainWindow> Shared() { return SharedWindow<MainWindow>(); }

    fw::TextField* ExecutableEdit() const { return Find<fw::TextField>("ExecutableEdit"); }
    fw::PushButton* SelectExecutableBtn() const { return Find<fw::PushButton>("SelectExecutableBtn"); }
    fw::Label* Label04() const { return Find<fw::Label>("Label04"); }
    fw::TextField* AppImageToolEdit() const { return Find<fw::TextField>("AppImageToolEdit"); }
    fw::PushButton* SelectAppImageToolBtn() const { return Find<fw::PushButton>("SelectAppImageToolBtn"); }
    fw::Label* Label05() const { return Find<fw::Label>("Label05"); }
    fw::TextField* ApplicationNameEdit() const { return Find<fw::TextField>("ApplicationNameEdit"); }
    fw::Label* Label06() const { return Find<fw::Label>("Label06"); }
    fw::Label* Label07() const { return Find<fw::Label>("Label07"); }
    fw::TextField* ApplicationIconEdit() const { return Find<fw::TextField>("ApplicationIconEdit"); }
    fw::PushButton* SelectApplicationIconBtn() const {
        return Find<fw::PushButton>("SelectApplicationIconBtn");
    }
    fw::Label* Label08() const { return Find<fw::Label>("Label08"); }
    fw::TextField* AppImageNameEdit() const { return Find<fw::TextField>("AppImageNameEdit"); }
    fw::ComboBox* CategoryEdit() const { return Find<fw::ComboBox>("CategoryEdit"); }
    fw::Label* SourceHelp() const { return Find<fw::Label>("SourceHelp"); }
    fw::Label* ExecutableHelp() const { return Find<fw::Label>("ExecutableHelp"); }
    fw::Label* ApplicatonNameHelp() const { return Find<fw::Label>("ApplicatonNameHelp"); }
    fw::Label* CategoryHelp() const { return Find<fw::Label>("CategoryHelp"); }
    fw::Label* IconHelp() const { return Find<fw::Label>("IconHelp"); }
    fw::Label* OutputFolderHelp() const { return Find<fw::Label>("OutputFolderHelp"); }
    fw::Label* AppImageNameHelp() const { return Find<fw::Label>("AppImageNameHelp"); }
    fw::Label* AppImageToolHelp() const { return Find<fw::Label>("AppImageToolHelp"); }
    fw::Label* Label09() const { return Find<fw::Label>("Label09"); }
    fw::RadioButton* AppDirFolderRadio() const { return Find<fw::RadioButton>("AppDirFolderRadio"); }
    fw::RadioButton* AppImageRadio() const { return Find<fw::RadioButton>("AppImageRadio"); }
    fw::RadioButton* FullBuildRadio() const { return Find<fw::RadioButton>("FullBuildRadio"); }
    fw::CheckBox* CodeSignCheckBox() const { return Find<fw::CheckBox>("CodeSignCheckBox"); }
    fw::Label* CodeSignHelp() const { return Find<fw::Label>("CodeSignHelp"); }

    void BuildBtn_Action(fw::PushButton& button) override;
    void SelectExecutableBtn_Action(fw::PushButton& button);
    void SelectAppImageToolBtn_Action(fw::PushButton& button);
    void SelectApplicationIconBtn_Action(fw::PushButton& button);
    // Any "?" label: the help text of that label in a message box.
    bool HelpLabel_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    // "Help on This Field" (F1): the help of the field, or of the picker beside it, that has
    // the focus; a beep where the focus has no help.
    void ShowFocusedFieldHelp();

    fw::MenuItem* FileAboutGaldeck() const { return Entry("FileAboutGaldeck"); }

    // The build of the record shown: save and options file first, then the checks, AppDir
    // and AppImage of the record as saved.
    void Galdeck();
    // Where the executable picker starts: an absolute executable path as it is, any other
    // text inside the source folder.
    static fw::Text ExecutablePickerStart(const fw::Text& sourceFolder, const fw::Text& executable);

    // Record controls: the seven texts, the build steps and the code-sign box, and the
    // appimagetool path that all records share.
    fw::Text FieldFromControl(size_t field) const override;
    void ShowField(size_t field, const fw::Text& value) override;
    void StoreSharedValues() override;
    void ShowSharedValues() override;

    fw::Text fAppImageTool;

  protected:
    // The executable row, the name, category, icon, AppImage name and appimagetool rows, the
    // "?" labels, the build steps and the code-sign box.
    tooldesign::ToolControlHooks ToolControls() override;
    void BindToolHandlers() override;

  private:
    void AddOwnRows();
    // "Code Sign" and its "?" label.
    void AddLastRow();
    void AddHelpLabels(size_t from, size_t to);
    // A path's row: its label, its field and the "Select" button beside it (the next tab).
    struct PathRow {
        const char *label, *caption, *field, *button, *helpTag;
        int top, tabIndex;
    };
    void AddPathRow(const PathRow& row);
    fw::TextField* TextFieldOf(size_t field) const;
};
