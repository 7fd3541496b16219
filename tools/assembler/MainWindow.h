#pragma once
// Sarnfold's main window: the record row, the source folder, application and output
// folder paths of the record shown, and the buttons that save the records, show their
// folder, clear the record, open the videos page, build and open the output folder.
#include "framework/core/controls/Label.h"
#include "tools/common/ToolMainWindow.h"

#include <memory>

class MainWindow : public ToolMainWindow {
  public:
    MainWindow();
    // The program's one main window, made (and opened) on the first call.
    static std::shared_ptr<MainWindow> Shared();

    void Layout() override;
    void CreateControls() override;

    fw::Label* StaticText10() const { return Find<fw::Label>("StaticText10"); }
    fw::Label* Label01() const { return Find<fw::Label>("Label01"); }
    fw::Label* Label02() const { return Find<fw::Label>("Label02"); }
    fw::Label* Label03() const { return Find<fw::Label>("Label03"); }
    fw::TextField* ApplicationEdit() const { return Find<fw::TextField>("ApplicationEdit"); }
    fw::PushButton* SelectSourceBtn() const { return Find<fw::PushButton>("SelectSourceBtn"); }
    fw::PushButton* SelectAppBtn() const { return Find<fw::PushButton>("SelectAppBtn"); }
    fw::PushButton* SelectSourceBtn1() const { return Find<fw::PushButton>("SelectSourceBtn1"); }
    fw::PushButton* DatabaseBtn() const { return Find<fw::PushButton>("DatabaseBtn"); }
    fw::PushButton* SaveDatabaseBtn() const { return Find<fw::PushButton>("SaveDatabaseBtn"); }
    fw::PushButton* ClearRecordBtn() const { return Find<fw::PushButton>("ClearRecordBtn"); }
    fw::Label* GotoBuild() const { return Find<fw::Label>("GotoBuild"); }
    fw::PushButton* VideosBtn() const { return Find<fw::PushButton>("VideosBtn"); }

    void BuildBtn_Action(fw::PushButton& button);
    void SelectAppBtn_Action(fw::PushButton& button);

    fw::MenuItem* FileAboutSarnfold() const { return Entry("FileAboutSarnfold"); }

    // The build of the record shown: checks, save, run folder, output folder.
    void BuildLinuxApp();
    static bool ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile);
    bool CheckFieldData();

    // Record controls: the three path fields.
    fw::Text FieldFromControl(size_t field) const override;
    void ShowField(size_t field, const fw::Text& value) override;

  private:
    void _CreateControls0();
    void _CreateControls1();
    fw::TextField* PathField(size_t field) const;
};
