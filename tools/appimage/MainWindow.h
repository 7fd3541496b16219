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

    void Layout() override;
    void CreateControls() override;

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

    void BuildBtn_Action(fw::PushButton& button);
    void SelectExecutableBtn_Action(fw::PushButton& button);
    void SelectAppImageToolBtn_Action(fw::PushButton& button);
    void SelectApplicationIconBtn_Action(fw::PushButton& button);
    bool SourceHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool ExecutableHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool ApplicatonNameHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool CategoryHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool IconHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool OutputFolderHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool AppImageNameHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool AppImageToolHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    bool CodeSignHelp_MouseDown(fw::RectControl& label, int64_t x, int64_t y);

    fw::MenuItem* FileAboutGaldeck() const { return Entry("FileAboutGaldeck"); }

    // The build of the record shown: checks, save and options file, AppDir, AppImage.
    void Galdeck();
    bool CheckFieldData();
    // Where the executable picker starts: an absolute executable path as it is, any other
    // text inside the source folder.
    static fw::Text ExecutablePickerStart(const fw::Text& sourceFolder, const fw::Text& executable);
    // The fields as the window shows them.
    appimage::AppImageProject ShownProject() const;

    // Record controls: the seven texts, the build steps and the code-sign box, and the
    // appimagetool path that all records share.
    fw::Text FieldFromControl(size_t field) const override;
    void ShowField(size_t field, const fw::Text& value) override;
    void StoreSharedValues() override;
    void ShowSharedValues() override;

    fw::Text fAppImageTool;

  private:
    void _CreateControls0();
    void _CreateControls1();
    void BindHandlers();
    fw::TextField* TextFieldOf(size_t field) const;
};
